// Text files: reading through the shared line splitter, writing CR LF lines.
#include <algorithm>
#include <string>

#include "win32_folder_ownership.h"
#include "kernel_handle.h"
#include "last_error.h"
#include "setup_error.h"
#include "text_rules.h"
#include "whole_write.h"
#include "win32_platform.h"

namespace setup {
namespace {

class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(KernelHandle file) : file_(std::move(file)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        // ReadFile takes a DWORD count; a shorter read is fine for the splitter.
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file_.get(), buffer, wanted, &got, nullptr)) win::throwLastError();
        return got;
    }

private:
    KernelHandle file_;
};

// Bytes held in memory (a manifest as it was verified), shared with their keeper.
class HeldByteSource final : public ByteSource {
public:
    explicit HeldByteSource(std::shared_ptr<const std::vector<char>> bytes) : bytes_(std::move(bytes)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_->size() - position_);
        std::copy_n(bytes_->data() + position_, count, buffer);
        position_ += count;
        return count;
    }

private:
    std::shared_ptr<const std::vector<char>> bytes_;
    std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<LineSplitter> Win32Platform::openTextFile(const std::string& path) {
    if (verifiedManifest_ && sameIgnoringAsciiCase(path, verifiedManifest_->path))
        return std::make_unique<LineSplitter>(std::make_unique<HeldByteSource>(verifiedManifest_->bytes));
    // Others may read along, but not write: a file someone is still writing
    // fails with the sharing violation (error 32) instead of being read half done.
    KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) win::throwLastError();
    return std::make_unique<LineSplitter>(std::make_unique<FileByteSource>(std::move(file)));
}

void Win32Platform::writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                                  bool createNew) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // No sharing while it is written: nobody reads or runs a half-written file.
    // A new file outside Program Files gets the protected rights.
    CreationRights rights(path);
    if (!rights.available()) throw ioError(static_cast<int>(ERROR_INVALID_SECURITY_DESCR));
    KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, rights.attributes(),
                                  createNew ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) win::throwLastError();
    // On failure the handle closes as the error leaves.
    if (const DWORD error = win::writeWhole(file.get(), text.data(), text.size())) throw ioError(static_cast<int>(error));
    if (!file.close()) win::throwLastError();
}

}  // namespace setup

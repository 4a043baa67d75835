// The whole-file replace: a copy written as a new file beside its target,
// then moved over it once its data is on the disk. The source is read through
// one handle that is checked to be the file inside the package folder (what a
// link, made before or during the copy, would otherwise turn into a read of
// some other file) and a file of one name only (not a hard link to some other
// file); the copy's data goes to the disk while the caller goes on.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bcrypt_sha256.h"
#include "busy_retry.h"
#include "kernel_handle.h"
#include "text_rules.h"
#include "wide_path.h"
#include "wide_text.h"
#include "whole_write.h"
#include "win32_platform.h"

namespace setup {
namespace {

constexpr DWORD kCopyBufferBytes = 1 << 20;
// The attributes a copy takes over; the others describe how a file is stored,
// and an installed copy is never read-only (it could not be replaced or
// removed later).
constexpr DWORD kCopiedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileResult lastFailure() { return FileResult::failed(GetLastError()); }

// Where the open file or folder really is, every link on the way resolved
// ("\\?\C:\Setup\Demo.exe"); empty when Windows cannot say.
win::WideText finalPathOf(HANDLE handle) {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, flags);
    if (needed == 0) return {};
    win::WideText path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, &path[0], needed, flags);
    if (length == 0 || length >= needed) return {};
    path.resize(length);
    return path;
}

FileResult copyData(HANDLE from, HANDLE to) {
    std::vector<char> buffer(kCopyBufferBytes);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, buffer.data(), kCopyBufferBytes, &read, nullptr)) return lastFailure();
        if (read == 0) return FileResult::done();
        DWORD written = 0;
        if (!WriteFile(to, buffer.data(), read, &written, nullptr)) return lastFailure();
        if (written != read) return FileResult::failed(ERROR_WRITE_FAULT);
    }
}

// The same for bytes held in memory: a manifest as its signature was checked.
FileResult heldWritten(const std::vector<char>& bytes, HANDLE to) {
    const DWORD error = win::writeWhole(to, bytes.data(), bytes.size());
    return error == 0 ? FileResult::done() : FileResult::failed(error);
}

// True when another program has the file open without letting it be deleted
// (a virus scanner, an indexer, the application itself): a replacement of it
// is refused while that lasts.
bool isHeldOpen(const std::string& path) {
    const KernelHandle file(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return !file.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The copy, from the new file made to its move over the target. Until its
// data is on the disk it stays open, shared with nobody, and is removed
// through its own handle (and so never another file of that name). On a
// thread of its own, while the install pauses after the file, the copy is
// read back and hashed (what nobody else could write to is what will take
// the target's name, whatever the source holds by then) and its data goes
// to the disk.
class Win32PartialCopy final : public PartialCopy {
public:
    Win32PartialCopy(Clock& clock, std::string path)
        : clock_(clock),
          path_(std::move(path)),
          file_(CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
        if (!file_.valid()) state_ = State::Removed;  // nothing was made
    }
    Win32PartialCopy(const Win32PartialCopy&) = delete;
    Win32PartialCopy& operator=(const Win32PartialCopy&) = delete;
    ~Win32PartialCopy() override {
        waitForTheDisk();
        if (state_ == State::Made || state_ == State::Written) removeThroughHandle();
        // Closed, on the disk and not moved: only its name is left to remove it by.
        if (state_ == State::Flushed) DeleteFileA(path_.c_str());
    }

    bool made() const { return state_ == State::Made; }
    HANDLE handle() const { return file_.get(); }

    // Every byte and attribute is in: the hash and the data's way to the
    // disk start.
    void written() {
        state_ = State::Written;
        thread_ = KernelHandle(CreateThread(nullptr, 0, &Win32PartialCopy::flush, this, 0, nullptr));
        if (!thread_.valid()) flush(this);  // no thread to spare: flushed here and now
    }

    FileResult moveOver(const std::string& target) override {
        if (state_ == State::Written) {
            if (const FileResult onDisk = closeOnceOnTheDisk(); !onDisk) return onDisk;
        }
        if (state_ != State::Flushed) return FileResult::failed(ERROR_FILE_NOT_FOUND);
        const FileResult moved = retryWhileBusy(clock_, [&] {
            // A rename within the drive (no copy allowed): the target's name is
            // given to the moved file, and the old file loses only that name.
            if (MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return FileResult::done();
            const DWORD error = GetLastError();
            // Windows says "access denied" for a target that another program
            // has open, as for a read-only one; held, it is busy, and waited for.
            if (error == ERROR_ACCESS_DENIED && isHeldOpen(target))
                return FileResult::failed(ERROR_SHARING_VIOLATION);
            return FileResult::failed(error);
        });
        if (moved) state_ = State::Moved;
        return moved;
    }

    // From BCrypt, of the copy's bytes; "" without BCrypt or when they could
    // not be read back.
    std::string sha256() override {
        waitForTheDisk();
        return sha256_;
    }

private:
    enum class State { Made, Written, Flushed, Moved, Removed };

    static DWORD WINAPI flush(void* self) {
        auto* copy = static_cast<Win32PartialCopy*>(self);
        copy->sha256_ = copy->hashReadBack();
        copy->flushError_ = FlushFileBuffers(copy->file_.get()) ? ERROR_SUCCESS : GetLastError();
        return 0;
    }
    std::string hashReadBack() {
        Sha256 hash;
        const LARGE_INTEGER start{};
        if (!hash.valid() || !SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN)) return "";
        std::vector<char> buffer(kCopyBufferBytes);
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(file_.get(), buffer.data(), kCopyBufferBytes, &read, nullptr)) return "";
            if (read == 0) return hash.finishHex();
            if (!hash.add(buffer.data(), read)) return "";
        }
    }
    void waitForTheDisk() {
        if (thread_.valid()) WaitForSingleObject(thread_.get(), INFINITE);
        thread_.close();
    }
    // Waits until the data is on the disk, then closes the file; on a failure
    // it is removed and the failure given.
    FileResult closeOnceOnTheDisk() {
        waitForTheDisk();
        if (flushError_ != ERROR_SUCCESS) {
            removeThroughHandle();
            return FileResult::failed(flushError_);
        }
        // A failed close can mean data that never reached the disk.
        if (!file_.close()) {
            const FileResult failure = lastFailure();
            DeleteFileA(path_.c_str());
            state_ = State::Removed;
            return failure;
        }
        state_ = State::Flushed;
        return FileResult::done();
    }
    void removeThroughHandle() {
        FILE_DISPOSITION_INFO remove{TRUE};
        SetFileInformationByHandle(file_.get(), FileDispositionInfo, &remove, sizeof remove);
        file_.close();
        state_ = State::Removed;
    }

    Clock& clock_;
    std::string path_;
    std::string sha256_;
    KernelHandle file_;
    KernelHandle thread_;
    DWORD flushError_ = ERROR_SUCCESS;
    State state_ = State::Made;
};

// `held`, when given, is what the copy gets in place of the source's data.
MadeCopy copyOnce(Clock& clock, const std::string& source, const std::string& within, const std::string& copy,
                  const std::vector<char>* held) {
    // Held open while the source is opened and read, so that the folder
    // compared with is where the source was looked for.
    KernelHandle folder;
    if (!within.empty()) {
        folder = KernelHandle(CreateFileA(within.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.valid()) return {lastFailure(), nullptr};
    }
    // Shared for reading only: nobody may change, rename or replace it while
    // it is read.
    const KernelHandle from(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!from.valid()) return {lastFailure(), nullptr};
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(from.get(), &information)) return {lastFailure(), nullptr};
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileResult::failed(ERROR_ACCESS_DENIED), nullptr};
    // Asked of the handle that is read: a second name may give a file that
    // only administrators may read a name in the package, and the copy would
    // hand its bytes to every user. The final-path check cannot see it, since
    // every name of the file is as final as the other.
    if (information.nNumberOfLinks > 1) return {FileResult::refused(Refusal::SeveralNames), nullptr};
    if (folder.valid() && !liesInside(finalPathOf(from.get()), finalPathOf(folder.get())))
        return {FileResult::failed(kNoErrorCode), nullptr};

    auto to = std::make_unique<Win32PartialCopy>(clock, copy);
    if (!to->made()) return {lastFailure(), nullptr};
    if (const FileResult copied = held ? heldWritten(*held, to->handle()) : copyData(from.get(), to->handle());
        !copied)
        return {copied, nullptr};
    // The source's time and attributes; the handle writes nothing more.
    FILE_BASIC_INFO basic{};
    basic.LastWriteTime.QuadPart = static_cast<LONGLONG>(
        (static_cast<ULONGLONG>(information.ftLastWriteTime.dwHighDateTime) << 32) |
        information.ftLastWriteTime.dwLowDateTime);
    const DWORD attributes = information.dwFileAttributes & kCopiedAttributes;
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(to->handle(), FileBasicInfo, &basic, sizeof basic)) return {lastFailure(), nullptr};
    to->written();
    return {FileResult::done(), std::move(to)};
}

}  // namespace

MadeCopy Win32Platform::copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) {
    // The verified manifest is installed as it was verified, whatever the
    // file in the package holds by now.
    const std::vector<char>* held =
        verifiedManifest_ && sameIgnoringAsciiCase(source, verifiedManifest_->path) ? verifiedManifest_->bytes.get()
                                                                                   : nullptr;
    MadeCopy made;
    made.result = retryWhileBusy(*this, [&] {
        made = copyOnce(*this, source, within, copy, held);
        return made.result;
    });
    return made;
}

}  // namespace setup

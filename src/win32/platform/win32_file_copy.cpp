// A copy written as a new file, read through one handle that is checked to be
// the file inside the package folder (what a link, made before or during the
// copy, would otherwise turn into a read of some other file) and a file of one
// name only (not a hard link to some other file), and flushed to
// the disk while the caller goes on, until it is replaced or deleted.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bcrypt_sha256.h"
#include "busy_retry.h"
#include "kernel_handle.h"
#include "wide_text.h"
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

// True when the file's final path lies below the folder's, compared the way
// file systems compare names.
bool liesInside(const win::WideText& file, win::WideText folder) {
    if (file.empty() || folder.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    const int length = static_cast<int>(folder.size());
    return file.size() > folder.size() &&
           CompareStringOrdinal(file.data(), length, folder.data(), length, TRUE) == CSTR_EQUAL;
}

// The new file: deleted through its own handle, and so never another file of
// that name, unless it is kept.
class NewFile {
public:
    explicit NewFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (kept_ || !handle_.valid()) return;
        FILE_DISPOSITION_INFO remove{TRUE};
        SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &remove, sizeof remove);
    }

    bool valid() const { return handle_.valid(); }
    HANDLE get() const { return handle_.get(); }
    // Closes it for good; false when the close failed (the data may not all
    // be on the disk), and then it is left for the caller to remove.
    bool keep() {
        kept_ = handle_.close();
        return kept_;
    }

private:
    KernelHandle handle_;
    bool kept_ = false;
};

// Hashes each buffer as it is written, so that the hash is of the copy's
// bytes, whatever the source holds by the time anyone looks again.
FileResult copyData(HANDLE from, HANDLE to, Sha256& hash) {
    std::vector<char> buffer(kCopyBufferBytes);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, buffer.data(), kCopyBufferBytes, &read, nullptr)) return lastFailure();
        if (read == 0) return FileResult::done();
        DWORD written = 0;
        if (!WriteFile(to, buffer.data(), read, &written, nullptr)) return lastFailure();
        if (written != read) return FileResult::failed(ERROR_WRITE_FAULT);
        hash.add(buffer.data(), read);
    }
}

}  // namespace

// A copy written, whose data goes to the disk on a thread of its own while the
// install pauses after the file; the file stays open, and shared with nobody,
// until it is there. Removed when it is never finished.
class PendingCopy {
public:
    PendingCopy(std::string path, std::unique_ptr<NewFile> file) : path_(std::move(path)), file_(std::move(file)) {
        thread_ = KernelHandle(CreateThread(nullptr, 0, &PendingCopy::flush, this, 0, nullptr));
        if (!thread_.valid()) flush(this);  // no thread to spare: flushed here and now
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;
    ~PendingCopy() { waitForTheDisk(); }

    const std::string& path() const { return path_; }

    // Waits until the data is on the disk, then closes the file; on a failure
    // it is removed and the failure given.
    FileResult finish() {
        waitForTheDisk();
        if (flushError_ != ERROR_SUCCESS) return FileResult::failed(flushError_);
        return file_->keep() ? FileResult::done() : lastFailure();
    }

private:
    static DWORD WINAPI flush(void* self) {
        auto* copy = static_cast<PendingCopy*>(self);
        copy->flushError_ = FlushFileBuffers(copy->file_->get()) ? ERROR_SUCCESS : GetLastError();
        return 0;
    }
    void waitForTheDisk() {
        if (thread_.valid()) WaitForSingleObject(thread_.get(), INFINITE);
        thread_.close();
    }

    std::string path_;
    std::unique_ptr<NewFile> file_;
    KernelHandle thread_;
    DWORD flushError_ = ERROR_SUCCESS;
};

namespace {

FileResult copyOnce(const std::string& source, const std::string& within, const std::string& copy,
                    std::unique_ptr<PendingCopy>& pending, std::string& sha256) {
    // Held open while the source is opened and read, so that the folder
    // compared with is where the source was looked for.
    KernelHandle folder;
    if (!within.empty()) {
        folder = KernelHandle(CreateFileA(within.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.valid()) return lastFailure();
    }
    // Shared for reading only: nobody may change, rename or replace it while
    // it is read.
    const KernelHandle from(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!from.valid()) return lastFailure();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(from.get(), &information)) return lastFailure();
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileResult::failed(ERROR_ACCESS_DENIED);
    // Asked of the handle that is read: a second name may give a file that
    // only administrators may read a name in the package, and the copy would
    // hand its bytes to every user. The final-path check cannot see it, since
    // every name of the file is as final as the other.
    if (information.nNumberOfLinks > 1) return FileResult::refused(Refusal::SeveralNames);
    if (folder.valid() && !liesInside(finalPathOf(from.get()), finalPathOf(folder.get())))
        return FileResult::failed(kNoErrorCode);

    auto to = std::make_unique<NewFile>(copy);
    if (!to->valid()) return lastFailure();
    Sha256 hash;
    if (const FileResult copied = copyData(from.get(), to->get(), hash); !copied) return copied;
    // The source's time and attributes; the handle writes nothing more.
    FILE_BASIC_INFO basic{};
    basic.LastWriteTime.QuadPart = static_cast<LONGLONG>(
        (static_cast<ULONGLONG>(information.ftLastWriteTime.dwHighDateTime) << 32) |
        information.ftLastWriteTime.dwLowDateTime);
    const DWORD attributes = information.dwFileAttributes & kCopiedAttributes;
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(to->get(), FileBasicInfo, &basic, sizeof basic)) return lastFailure();
    pending = std::make_unique<PendingCopy>(copy, std::move(to));
    sha256 = hash.finishHex();
    return FileResult::done();
}

}  // namespace

Win32Platform::Win32Platform() = default;
Win32Platform::~Win32Platform() = default;

FileResult Win32Platform::copyToNewFile(const std::string& source, const std::string& within,
                                        const std::string& copy) {
    settleCopy("");
    lastCopySha256_.clear();
    return retryWhileBusy(*this, [&] { return copyOnce(source, within, copy, pendingCopy_, lastCopySha256_); });
}

FileResult Win32Platform::settleCopy(const std::string& path) {
    if (!pendingCopy_ || (!path.empty() && !samePath(path, pendingCopy_->path()))) return FileResult::done();
    const std::unique_ptr<PendingCopy> pending = std::move(pendingCopy_);
    return pending->finish();
}

}  // namespace setup

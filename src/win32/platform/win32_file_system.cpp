// Files, folders and the current directory.
#include <algorithm>
#include <string>
#include <vector>

#include "busy_retry.h"
#include "find_handle.h"
#include "kernel_handle.h"
#include "folder_security.h"
#include "path_rules.h"
#include "setup_error.h"
#include "wide_path.h"
#include "win32_platform.h"

namespace setup {
namespace {

// Everything before the last separator (or after a drive's ":"), kept with
// that separator: "C:\a\b" -> "C:\a\", "C:x" -> "C:", "x" -> "". The path rules
// find the separator: in a double-byte code page a character's second byte
// may be that of "\".
std::string parentOf(const std::string& path) {
    const std::size_t separator = lastSeparator(path);
    const std::size_t colon = path.rfind(':');  // never the second byte of a character
    std::size_t cut = separator;
    if (cut == std::string::npos || (colon != std::string::npos && colon > cut)) cut = colon;
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The outcome of a call that reports success as nonzero, with the thread's
// last error on failure.
FileResult resultOf(BOOL succeeded) {
    return succeeded != FALSE ? FileResult::done() : FileResult::failed(GetLastError());
}

}  // namespace

bool Win32Platform::fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Platform::folderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileResult Win32Platform::createFolder(const std::string& path) {
    return resultOf(CreateDirectoryA(path.c_str(), nullptr));
}

FileResult Win32Platform::forceFolders(const std::string& path) {
    if (path.empty()) throw createDirectoryError();
    std::string folder = path;
    if (endsWithSeparator(folder)) folder.pop_back();
    // Up to the deepest level that exists, then down again making each one: a
    // loop, not a call per level, since a path may have thousands of levels.
    // Each level is a prefix of `folder`, named by its length.
    std::vector<std::size_t> missing;  // deepest first
    std::size_t length = folder.size();
    for (;;) {
        const std::string level = folder.substr(0, length);
        // "C:", "\" and the like: a root, which is taken to exist.
        if (length < 3 || folderExists(level)) break;
        missing.push_back(length);
        const std::size_t parent = parentOf(level).size();
        // No parent left (a relative name under the current directory), or one
        // that cannot be shortened further ("xyz:"): only this level to make.
        if (parent == 0 || parent == length) break;
        length = folder[parent - 1] == ':' ? parent : parent - 1;
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        const std::string made = folder.substr(0, *level);
        const FileResult result = resultOf(createFolderWithOwnRights(made));
        // Someone else may have made it in between; what counts is that it exists.
        if (!folderExists(made)) return result ? FileResult::failed(kNoErrorCode) : result;
    }
    return FileResult::done();
}

FileResult Win32Platform::removeFolder(const std::string& path) {
    return resultOf(RemoveDirectoryA(path.c_str()));
}

FileResult Win32Platform::deleteFile(const std::string& path) {
    return retryWhileBusy(*this, [&] { return resultOf(DeleteFileA(path.c_str())); });
}

bool Win32Platform::isReparsePoint(const std::string& path) {
    // The attributes of the link itself: GetFileAttributes does not follow it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool Win32Platform::clearReadOnly(const std::string& path) {
    // Read and changed through one handle, so that the file whose names are
    // counted is the one changed. Opening for attributes only conflicts with
    // no other program's sharing.
    const KernelHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &information)) return false;
    const DWORD attributes = information.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    // The attribute is the file's, not the name's: another hard link would lose it too.
    if (information.nNumberOfLinks > 1) return false;
    // Only these can be given back; none left means "normal". Times left 0 stay as they are.
    const DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                           FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (attributes & settable) != 0 ? attributes & settable : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool Win32Platform::samePath(const std::string& a, const std::string& b) {
    const win::WideText fullA = fullWidePath(a);
    const win::WideText fullB = fullWidePath(b);
    if (fullA.empty() || fullB.empty()) return false;
    // File systems compare names ordinally, case folded: not by any language's rules.
    return CompareStringOrdinal(fullA.data(), static_cast<int>(fullA.size()), fullB.data(),
                                static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL;
}

std::string Win32Platform::currentDirectory() {
    // The first call gives the size with its NUL; the directory may change
    // between calls (another thread), hence the loop.
    std::string buffer;
    for (;;) {
        DWORD needed = GetCurrentDirectoryA(0, nullptr);
        if (needed == 0) return {};
        buffer.resize(needed);
        DWORD length = GetCurrentDirectoryA(needed, &buffer[0]);
        if (length == 0) return {};
        if (length < needed) {
            buffer.resize(length);
            return buffer;
        }
    }
}

bool Win32Platform::folderHoldsOnly(const std::string& path, const std::vector<std::string>& files) {
    std::string pattern = path;
    if (!endsWithSeparator(pattern)) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    const FindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (!search.valid()) return false;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
        const bool named = std::any_of(files.begin(), files.end(),
                                       [&](const std::string& file) { return samePathIgnoringCase(name, file); });
        if (!named) return false;
    } while (FindNextFileA(search.get(), &found));
    return true;
}

bool Win32Platform::setCurrentDirectory(const std::string& path) {
    return SetCurrentDirectoryA(path.c_str()) != FALSE;
}

}  // namespace setup

#include "unix_link.h"

#include <windows.h>

#include <vector>

#include "kernel_handle.h"
#include "test_folder.h"

namespace setup_test {

std::string unixPathOf(const std::string& windowsPath) {
    // Wine's own export, found only under Wine: a char* from its process heap.
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(length > 0 ? length : 1);
    if (length <= 0 || MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), length) <= 0) return {};
    char* unix = toUnix(wide.data());
    if (unix == nullptr) return {};
    std::string path(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

namespace {

// Runs a Unix program under Wine; true when it could be started.
bool runUnix(const char* program, std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    // A Unix program's process handle cannot be waited on: the caller waits
    // for what it does.
    const setup::KernelHandle process(started.hProcess);
    const setup::KernelHandle thread(started.hThread);
    return true;
}

// Wine splits the command line into the Unix program's arguments by the
// Windows rules: double quotes keep a path with spaces whole.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

bool makeUnixSymlink(const std::string& linkPath, const std::string& targetPath) {
    const std::string link = unixPathOf(linkPath);
    const std::string target = unixPathOf(targetPath);
    if (link.empty() || target.empty()) return false;
    if (!runUnix("Z:\\bin\\ln", "/bin/ln -s " + quoted(target) + " " + quoted(link))) return false;
    return waitFor([&] { return GetFileAttributesA(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   std::chrono::seconds(10));
}

bool removeUnixSymlink(const std::string& linkPath) {
    const std::string link = unixPathOf(linkPath);
    if (link.empty() || !runUnix("Z:\\bin\\rm", "/bin/rm -f " + quoted(link))) return false;
    return waitFor([&] { return GetFileAttributesA(linkPath.c_str()) == INVALID_FILE_ATTRIBUTES; },
                   std::chrono::seconds(10));
}

}  // namespace setup_test

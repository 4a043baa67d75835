// The system's own folders, from the system itself (never from names typed in
// or from the environment, which the user controls), and paths resolved the way
// Windows resolves them.
#include "win32_platform.h"  // first: <shlobj.h> needs <windows.h> before it

#include <shlobj.h>

#include <string>
#include <vector>

#include "path_rules.h"
#include "registry_key.h"
#include "system_library.h"

namespace setup {
namespace {

using GetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// The shell's known folders by CSIDL, "" where the system has none (Program
// Files (x86) on a 32-bit system).
std::vector<std::string> shellFolders(std::initializer_list<int> ids) {
    const SystemLibrary shell32("shell32.dll");
    const auto getFolderPath = shell32.find<GetFolderPathA>("SHGetFolderPathA");
    std::vector<std::string> folders;
    for (int id : ids) {
        char path[MAX_PATH] = {};
        if (getFolderPath != nullptr && SUCCEEDED(getFolderPath(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)))
            folders.emplace_back(path);
    }
    return folders;
}

// A folder the machine's own settings name (writable by administrators only):
// a 32-bit program is shown Program Files (x86) as Program Files, so the
// 64-bit one comes from the 64-bit view of the registry.
std::string machineFolderValue(const char* key, const char* value) {
    RegistryKey opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, opened.receive()) !=
        ERROR_SUCCESS)
        return {};
    char data[MAX_PATH] = {};
    DWORD size = sizeof data - 1;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(opened.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return data;
}

}  // namespace

std::vector<std::string> Win32Platform::windowsFolders() {
    std::vector<std::string> folders = shellFolders({CSIDL_WINDOWS});
    char path[MAX_PATH];
    // The system's own one, and the one this session is shown (a terminal
    // server gives each user another).
    UINT length = GetSystemWindowsDirectoryA(path, MAX_PATH);
    if (length != 0 && length < MAX_PATH) folders.emplace_back(path, length);
    length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length != 0 && length < MAX_PATH) folders.emplace_back(path, length);
    return folders;
}

std::vector<std::string> Win32Platform::sharedRoots() {
    std::vector<std::string> roots = shellFolders(
        {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA, CSIDL_PROFILE});
    const char* const kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    for (const char* value : {"ProgramW6432Dir", "ProgramFilesDir", "ProgramFilesDir (x86)"})
        roots.push_back(machineFolderValue(kCurrentVersion, value));
    // The folder that holds every user's profile: the one above this user's.
    const std::vector<std::string> profile = shellFolders({CSIDL_PROFILE});
    if (!profile.empty()) roots.push_back(parentFolderOf(profile.front()));
    return roots;
}

std::string Win32Platform::resolvedPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD fullLength = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (fullLength == 0 || fullLength >= MAX_PATH) return path;
    // Short names are replaced in the deepest level that exists; the levels
    // below it have no short names yet.
    const std::string resolved = withoutTrailingDotsAndSpaces(std::string(full, fullLength));
    for (std::string existing = resolved; !existing.empty();
         existing = withoutTrailingBackslash(parentFolderOf(existing))) {
        char longPath[MAX_PATH];
        const DWORD length = GetLongPathNameA(existing.c_str(), longPath, MAX_PATH);
        if (length != 0 && length < MAX_PATH) return std::string(longPath, length) + resolved.substr(existing.size());
    }
    return resolved;
}

}  // namespace setup

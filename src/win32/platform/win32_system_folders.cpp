// The system's own folders, from the system itself (never from names typed in
// or from the environment, which the user controls), and paths resolved the way
// Windows resolves them.
#include "win32_platform.h"  // first: <shlobj.h> needs <windows.h> before it

#include <shlobj.h>

#include <sddl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "path_rules.h"
#include "machine_settings.h"
#include "running_account.h"
#include "system_library.h"

namespace setup {
namespace {

// The textual SID of the user this process runs as, "" when it cannot be read.
std::string currentUserSid() {
    std::vector<BYTE> sid = runningAccountSid();
    char* text = nullptr;
    if (sid.empty() || !ConvertSidToStringSidA(sid.data(), &text)) return {};
    const std::unique_ptr<char, decltype(&LocalFree)> ownedText(text, &LocalFree);
    return text;
}

using GetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// The shell's folder by CSIDL, "" where the system has none: only asked for
// what the machine's settings do not name, because loading the shell costs
// the window's start a good part of its time.
std::string shellFolder(int id) {
    const SystemLibrary shell32("shell32.dll");
    const auto getFolderPath = shell32.find<GetFolderPathA>("SHGetFolderPathA");
    char path[MAX_PATH] = {};
    if (getFolderPath == nullptr || FAILED(getFolderPath(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::string profileListValue(const std::string& subkey, const char* value) {
    const std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    return machineFolderSetting(subkey.empty() ? key : key + "\\" + subkey, value);
}

std::string orShellFolder(std::string folder, int id) { return folder.empty() ? shellFolder(id) : folder; }

}  // namespace

bool Win32Platform::isNetworkDrive(const std::string& driveRoot) {
    return GetDriveTypeA(driveRoot.c_str()) == DRIVE_REMOTE;
}

std::vector<std::string> Win32Platform::windowsFolders() {
    std::vector<std::string> folders;
    // The system's own one, and the one this session is shown (a terminal
    // server gives each user another).
    if (std::string folder = systemWindowsFolder(); !folder.empty()) folders.push_back(std::move(folder));
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length != 0 && length < MAX_PATH) folders.emplace_back(path, length);
    return folders;
}

std::vector<std::string> Win32Platform::sharedRoots() {
    std::vector<std::string> roots;
    const std::string currentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    for (const char* value : {"ProgramW6432Dir", "ProgramFilesDir", "ProgramFilesDir (x86)"})
        roots.push_back(machineFolderSetting(currentVersion, value));
    roots.push_back(orShellFolder(profileListValue("", "ProgramData"), CSIDL_COMMON_APPDATA));
    // The folder that holds every user's profile, and this user's own.
    const std::string profile = orShellFolder(profileListValue(currentUserSid(), "ProfileImagePath"), CSIDL_PROFILE);
    roots.push_back(profile);
    std::string users = profileListValue("", "ProfilesDirectory");
    if (users.empty() && !profile.empty()) users = parentFolderOf(profile);
    roots.push_back(users);
    roots.erase(std::remove(roots.begin(), roots.end(), std::string()), roots.end());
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

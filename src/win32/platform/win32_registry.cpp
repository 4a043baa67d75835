// String values under HKEY_CURRENT_USER; for all users, the machine's shell folders.
#include <cstring>
#include <string>
#include <vector>

#include "registry_key.h"
#include "setup_error.h"
#include "shortcut_scope.h"
#include "win32_platform.h"

namespace setup {

namespace {

// A "Shell Folders" value of the user's and the machine's value that holds the
// same folder for all users; none for a folder all users have no own of.
const char* allUsersShellFolderName(const std::string& valueName) {
    struct Pair {
        const char* perUser;
        const char* allUsers;
    };
    static constexpr Pair kPairs[] = {{"Desktop", "Common Desktop"},
                                      {"Start Menu", "Common Start Menu"},
                                      {"Programs", "Common Programs"},
                                      {"StartUp", "Common Startup"}};
    for (const Pair& pair : kPairs)
        if (_stricmp(pair.perUser, valueName.c_str()) == 0) return pair.allUsers;
    return nullptr;
}

// The string value, whatever its length; "" when it is missing. A value of
// another type raises.
std::string readStringValue(HKEY values, const std::string& valueName) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(values, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<char> data;
    for (;;) {
        if (size >= MAXDWORD / 2) return {};
        data.assign(static_cast<std::size_t>(size) + 1, '\0');
        DWORD got = size;
        LONG status =
            RegQueryValueExA(values, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            size = got > size ? got : size * 2 + 2;
            continue;
        }
        if (status != ERROR_SUCCESS) return {};
        size = got;
        break;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw invalidRegistryTypeError(valueName);
    return std::string(data.data(), strnlen(data.data(), size));
}

std::string readAllUsersShellFolder(const std::string& key, const std::string& subKey, const std::string& valueName) {
    const char* const name = allUsersShellFolderName(valueName);
    if (name == nullptr) return {};
    RegistryKey values;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (key + "\\" + subKey).c_str(), 0, KEY_QUERY_VALUE, values.receive()) !=
        ERROR_SUCCESS)
        return {};
    return readStringValue(values.get(), name);
}

}  // namespace

std::string Win32Platform::readRegistryString(const std::string& key, const std::string& subKey,
                                              const std::string& valueName) {
    return readRegistryStringFor(allUsersShellFolders_, key, subKey, valueName);
}

std::string readRegistryStringFor(bool allUsersShellFolders, const std::string& key, const std::string& subKey,
                                  const std::string& valueName) {
    if (allUsersShellFolders && _stricmp(subKey.c_str(), "Shell Folders") == 0)
        return readAllUsersShellFolder(key, subKey, valueName);
    RegistryKey parent;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, parent.receive(), nullptr) != ERROR_SUCCESS)
        return {};
    RegistryKey values;
    if (RegOpenKeyExA(parent.get(), subKey.c_str(), 0, KEY_QUERY_VALUE, values.receive()) != ERROR_SUCCESS)
        return {};
    return readStringValue(values.get(), valueName);
}

}  // namespace setup

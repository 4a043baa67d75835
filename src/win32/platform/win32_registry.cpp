// String values under HKEY_CURRENT_USER; for all users, the machine's shell folders.
#include <cstring>
#include <optional>
#include <string>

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
    const std::optional<RegistryValue> value = readRegistryValue(values, valueName.c_str());
    if (!value) return {};
    // An expandable string is handed back as stored, its %NAME%s unexpanded.
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) throw invalidRegistryTypeError(valueName);
    return value->data;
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

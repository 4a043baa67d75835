// String values under HKEY_CURRENT_USER.
#include <optional>
#include <string>

#include "registry_key.h"
#include "setup_error.h"
#include "win32_platform.h"

namespace setup {

std::string Win32Platform::readRegistryString(const std::string& key, const std::string& subKey,
                                              const std::string& valueName) {
    // The key is created when missing; a key that can be neither opened nor
    // made holds no values, so it reads like a missing sub-key.
    RegistryKey parent;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, parent.receive(), nullptr) != ERROR_SUCCESS)
        return {};
    RegistryKey values;
    if (RegOpenKeyExA(parent.get(), subKey.c_str(), 0, KEY_QUERY_VALUE, values.receive()) != ERROR_SUCCESS)
        return {};

    const std::optional<RegistryValue> value = readRegistryValue(values.get(), valueName.c_str());
    if (!value) return {};
    // An expandable string is handed back as stored, its %NAME%s unexpanded.
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) throw invalidRegistryTypeError(valueName);
    return value->data;
}

}  // namespace setup

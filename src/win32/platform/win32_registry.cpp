// String values under HKEY_CURRENT_USER.
#include <cstring>
#include <string>
#include <vector>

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

    // The value may grow between asking its size and reading it; then ask again.
    // The "A" call's first size is only an upper bound for string values.
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(values.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<char> data;
    for (;;) {
        // One byte more than asked for, so that a value stored without its
        // terminating NUL still ends in one (and no count wraps around).
        if (size >= MAXDWORD / 2) return {};
        data.assign(static_cast<std::size_t>(size) + 1, '\0');
        DWORD got = size;
        LONG status = RegQueryValueExA(values.get(), valueName.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            // The size it needs now; should it not say more than before, grow anyway.
            size = got > size ? got : size * 2 + 2;
            continue;
        }
        if (status != ERROR_SUCCESS) return {};
        size = got;
        break;
    }
    // An expandable string is handed back as stored, its %NAME%s unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw invalidRegistryTypeError(valueName);
    // The text ends at its first NUL, wherever the stored size says.
    return std::string(data.data(), strnlen(data.data(), size));
}

}  // namespace setup

#include "registry_key.h"

#include <cstring>
#include <vector>

namespace setup {

std::optional<RegistryValue> readRegistryValue(HKEY key, const char* name) {
    // The value may grow between asking its size and reading it; then ask again.
    // The "A" call's first size is only an upper bound for string values.
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<char> data;
    for (;;) {
        // One byte more than asked for, so that a value stored without its
        // terminating NUL still ends in one (and no count wraps around).
        if (size >= MAXDWORD / 2) return std::nullopt;
        data.assign(static_cast<std::size_t>(size) + 1, '\0');
        DWORD got = size;
        LONG status = RegQueryValueExA(key, name, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            // The size it needs now; should it not say more than before, grow anyway.
            size = got > size ? got : size * 2 + 2;
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        size = got;
        break;
    }
    // A string ends at its first NUL, wherever the stored size says.
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    return RegistryValue{type, std::string(data.data(), text ? strnlen(data.data(), size) : size)};
}

}  // namespace setup

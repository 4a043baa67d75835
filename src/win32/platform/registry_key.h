#pragma once
// Owns one open registry key.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace setup {

class RegistryKey {
public:
    RegistryKey() noexcept = default;
    ~RegistryKey() { reset(); }

    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY get() const noexcept { return key_; }
    bool valid() const noexcept { return key_ != nullptr; }

    // For the Reg*Key calls that hand the new key out through a pointer.
    HKEY* receive() noexcept {
        reset();
        return &key_;
    }

private:
    void reset() noexcept {
        if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
    }

    HKEY key_ = nullptr;
};

// A value as stored: its type, and for the string types its text up to the
// first NUL, however long (any other type's bytes as they are).
struct RegistryValue {
    DWORD type = REG_NONE;
    std::string data;
};

// The value `name` of the open key, read whole; nothing when it is missing or
// cannot be read.
std::optional<RegistryValue> readRegistryValue(HKEY key, const char* name);

}  // namespace setup

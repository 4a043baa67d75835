#pragma once
// Owns one open registry key.
#include <windows.h>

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

}  // namespace setup

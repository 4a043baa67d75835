#pragma once
// One DLL of the system folder, loaded when first needed and freed when this
// goes: the program's start never waits for a library only one step uses.
#include <windows.h>

namespace setup {

class SystemLibrary {
public:
    // Loaded from the system folder only, never from the folder the program or
    // its package lies in.
    explicit SystemLibrary(const char* name) noexcept;
    ~SystemLibrary() {
        if (module_ != nullptr) FreeLibrary(module_);
    }

    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // The function's address cast to its type, or nullptr.
    template <class Function>
    Function function(const char* name) const noexcept {
        if (module_ == nullptr) return nullptr;
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

}  // namespace setup

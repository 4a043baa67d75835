#pragma once
// A DLL loaded on first use, from the system folder only (never from the
// program's folder, the current folder or PATH, which other users of the
// machine may write to), and freed when its owner goes.
#include <windows.h>

#include <string>

namespace setup {

// The system folder (C:\Windows\System32 for a program of the machine's own
// width); "" when Windows cannot say.
std::string systemFolderPath();

class SystemLibrary {
public:
    explicit SystemLibrary(const char* fileName) noexcept;
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool loaded() const noexcept { return module_ != nullptr; }
    // The exported function, or null when the library or the name is missing.
    template <class Function>
    Function find(const char* name) const noexcept {
        if (!module_) return nullptr;
        // Through void (*)(): GetProcAddress's own type matches no real export.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_;
};

}  // namespace setup

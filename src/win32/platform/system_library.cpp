#include "system_library.h"

#include <string>

namespace setup {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which older SDK headers lack.
constexpr DWORD kSearchSystem32 = 0x00000800;

}  // namespace

SystemLibrary::SystemLibrary(const char* name) noexcept {
    module_ = LoadLibraryExA(name, nullptr, kSearchSystem32);
    if (module_ != nullptr) return;
    // Systems without that flag refuse it: name the file by its full path.
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::string path = std::string(folder, length) + "\\" + name;
    module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace setup

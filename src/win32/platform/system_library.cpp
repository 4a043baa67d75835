#include "system_library.h"

namespace setup {
namespace {

// From the Windows 8 headers; Windows 7 knows it once its loader update is in.
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;

HMODULE loadFromSystemFolder(const char* fileName) noexcept {
    if (const HMODULE module = LoadLibraryExA(fileName, nullptr, kLoadLibrarySearchSystem32)) return module;
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    // A loader without the flag: the same file named by its full path.
    const std::string folder = systemFolderPath();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "\\" + fileName;
    return LoadLibraryExA(path.c_str(), nullptr, 0);
}

}  // namespace

std::string systemFolderPath() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::string(folder, length);
}

SystemLibrary::SystemLibrary(const char* fileName) noexcept : module_(loadFromSystemFolder(fileName)) {}

SystemLibrary::~SystemLibrary() {
    if (module_) FreeLibrary(module_);
}

}  // namespace setup

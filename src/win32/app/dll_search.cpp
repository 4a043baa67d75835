#include "dll_search.h"

#include <windows.h>

namespace setup::win {
namespace {

// From the Windows 8 headers; Windows 7 has it once its loader update is in.
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

}  // namespace

void restrictDllSearchToSystemFolder() noexcept {
    // Looked up at run time: a plain import would stop the program from
    // starting on a Windows 7 without the update.
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto setDefaultDllDirectories = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                                                       reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                                 : nullptr;
    if (setDefaultDllDirectories && setDefaultDllDirectories(kLoadLibrarySearchSystem32)) return;
    // Older systems: at least take the current folder out of the search.
    SetDllDirectoryA("");
}

}  // namespace setup::win

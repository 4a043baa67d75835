#include "dll_search.h"

namespace setup::win {
namespace {

// From the Windows 8 headers; Windows 7 has it once its loader update is in.
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

}  // namespace

const char* const kDllSearchUpdateNeeded =
    "This program needs the Windows update KB2533623, which lets it load system libraries from the system "
    "folder only. Install it through Windows Update, then start the program again.";

bool restrictDllSearchToSystemFolder(HMODULE kernel) noexcept {
    // Before anything else: the message box shown where the restriction fails
    // then at least loads nothing from the current folder.
    SetDllDirectoryA("");
    // Looked up at run time: a plain import would stop the program from
    // starting on a Windows 7 without the update, with Windows' own message.
    const auto setDefaultDllDirectories = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                                                       reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                                 : nullptr;
    return setDefaultDllDirectories && setDefaultDllDirectories(kLoadLibrarySearchSystem32);
}

}  // namespace setup::win

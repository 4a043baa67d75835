#pragma once
// Restricts where DLLs are loaded from to the system folder, so that no DLL
// lying beside the program or in the current folder (a download folder) is
// ever loaded by a later LoadLibrary, ours or the system's.
#include <windows.h>

namespace setup::win {

// What the program says, and then ends, where the restriction is not
// possible: Windows 7 without its loader update has no SetDefaultDllDirectories.
extern const char* const kDllSearchUpdateNeeded;

// Restricts the search through SetDefaultDllDirectories, looked up in
// `kernel` (kernel32 for the program; a test passes another module). False
// where the function is missing or refuses: the program must not run then.
// The current folder is taken out of the search either way.
bool restrictDllSearchToSystemFolder(HMODULE kernel = GetModuleHandleA("kernel32.dll")) noexcept;

}  // namespace setup::win

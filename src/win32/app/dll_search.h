#pragma once
// Restricts where DLLs are loaded from to the system folder, so that no DLL
// lying beside the program or in the current folder (a download folder) is
// ever loaded by a later LoadLibrary, ours or the system's.
namespace setup::win {

void restrictDllSearchToSystemFolder() noexcept;

}  // namespace setup::win

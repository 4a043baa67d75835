#pragma once
// The few functions of the shell and COM libraries the program uses, each
// library loaded on its first call (from the system folder) and kept to the
// program's end. The window shows without them: nothing before the first
// click needs them, and loading them costs a noticeable part of the start.
#include <windows.h>

namespace setup::shell {

// CoInitializeEx, CoUninitialize, CoCreateInstance (ole32.dll). Without the
// library they fail with its load error.
HRESULT initialiseCom(DWORD apartment) noexcept;
void uninitialiseCom() noexcept;
HRESULT createInstance(REFCLSID type, DWORD context, REFIID interfaceId, void** object) noexcept;

// ShellExecuteA (shell32.dll): greater than 32 when it started the file;
// SE_ERR_DLLNOTFOUND without the library.
INT_PTR execute(HWND owner, const char* verb, const char* file, int show) noexcept;

// Puts the calling thread (the window's) in a single-threaded apartment on
// the first call; it stays there to the program's end.
void joinComApartmentOnce() noexcept;

}  // namespace setup::shell

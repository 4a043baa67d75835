#pragma once
// The few functions of the shell and COM libraries the program uses, each
// library loaded on its first call (from the system folder) and kept to the
// program's end. The window shows without them: nothing before the first
// click needs them, and loading them costs a noticeable part of the start.
#include <windows.h>

#include <oleauto.h>
#include <shlobj.h>

#include <string>

#include "wide_text.h"

namespace setup::shell {

// CoInitializeEx, CoUninitialize, CoCreateInstance (ole32.dll). Without the
// library they fail with its load error.
HRESULT initialiseCom(DWORD apartment) noexcept;
void uninitialiseCom() noexcept;
HRESULT createInstance(REFCLSID type, DWORD context, REFIID interfaceId, void** object) noexcept;

// A known folder's path (SHGetKnownFolderPath of shell32.dll, its text freed
// through ole32.dll), or "" where the system has none or a library is missing.
win::WideText knownFolderPath(REFKNOWNFOLDERID id, DWORD flags) noexcept;

// SysAllocStringLen and SysFreeString (oleaut32.dll): null without the
// library.
BSTR allocateString(const OLECHAR* text, UINT length) noexcept;
void freeString(BSTR string) noexcept;

// ShellExecuteA (shell32.dll), no parameters, in the folder given (null: the
// caller's): greater than 32 when it started the file; SE_ERR_DLLNOTFOUND
// without the library.
INT_PTR execute(HWND owner, const char* verb, const char* file, const char* folder, int show) noexcept;

// Puts the calling thread (the window's) in a single-threaded apartment on
// the first call; it stays there to the program's end.
void joinComApartmentOnce() noexcept;

}  // namespace setup::shell

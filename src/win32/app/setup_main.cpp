// Program entry. For now: the smallest entry that links the engine and the
// Win32 platform services; the main window replaces it.
#include <windows.h>

#include "procedures.h"
#include "win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setup::Win32Platform platform;
    return platform.programFilePath().empty() ? 1 : 0;
}

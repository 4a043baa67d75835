// Stands in for the desktop shell, which Wine does not have: a hidden window
// registered as the desktop's shell window (SetShellWindow), so that a program
// asking GetShellWindow for the shell finds this process and its token.
//   shell_stand_in READY_FILE
// Writes READY_FILE once its window is the shell window and runs until the
// window is closed (WM_CLOSE) or the prefix ends. Exit code 0 after a close,
// 1 when another shell window exists or the window cannot be made.
#include <windows.h>

#include <cstdio>

#include "kernel_handle.h"

// In user32 since Windows NT 4, but not declared by the headers.
extern "C" __declspec(dllimport) BOOL WINAPI SetShellWindow(HWND window);

namespace {

const char* const kCaption = "Shell stand-in";

LRESULT CALLBACK shellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_stand_in READY_FILE\n");
        return 2;
    }
    WNDCLASSA type{};
    type.lpfnWndProc = shellWindowProc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "ShellStandIn";
    if (!RegisterClassA(&type)) return 1;
    HWND window = CreateWindowA(type.lpszClassName, kCaption, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                type.hInstance, nullptr);
    if (window == nullptr) return 1;
    if (!SetShellWindow(window) || GetShellWindow() != window) {
        std::fprintf(stderr, "shell_stand_in: a shell window exists already\n");
        return 1;
    }
    {
        const setup::KernelHandle ready(
            CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

// The program entry: make DLL loading safe, create and show the main window,
// join a COM apartment and run the message loop until the window has closed.
#include <windows.h>

#include "application_window.h"
#include "com_apartment.h"
#include "dll_search.h"
#include "main_window.h"
#include "message_boxes.h"
#include "resource_ids.h"
#include "win32_ansi_code_page.h"
#include "win32_platform.h"

namespace {

HICON loadProgramIcon(int size) {
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size,
                                         size, LR_DEFAULTCOLOR | LR_SHARED));
}

int runProgram() {
    const HICON icon = loadProgramIcon(GetSystemMetrics(SM_CXICON));
    const HICON smallIcon = loadProgramIcon(GetSystemMetrics(SM_CXSMICON));
    setup::win::ApplicationWindow application;
    application.create(icon, smallIcon);

    // Never destroyed: it holds the removal script's input, which is to close
    // only with the process itself, once the program file can be deleted.
    setup::Win32Platform& platform = *new setup::Win32Platform;
    setup::MainWindow mainWindow(platform);
    if (!mainWindow.create(application.hwnd(), icon, smallIcon)) return 1;
    application.setMainWindow(mainWindow.hwnd());
    application.show();
    mainWindow.show();
    // Joined once the window is on the screen: under Wine joining costs a
    // noticeable part of the start, and nothing before the first click needs
    // it (the shell's link objects are made only by Start).
    const setup::ComApartment apartment;

    MSG message;
    BOOL received;
    while ((received = GetMessageA(&message, nullptr, 0, 0)) != 0 && received != -1) {
        if (mainWindow.handleDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return received == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setup::win::restrictDllSearchToSystemFolder();
    // The path rules read every path in the system's own ANSI code page, from
    // the settings' load on.
    static const setup::Win32AnsiCodePage codePage;
    setup::setAnsiCodePage(codePage);
    try {
        return runProgram();
    } catch (...) {
        // Only the set-up itself can get here (the window procedures catch
        // everything their handlers throw).
        setup::win::reportCurrentException(nullptr);
        return 1;
    }
}

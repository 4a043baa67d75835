// The program entry: make DLL loading safe, join a COM apartment, create the
// main window and run the message loop until the window has closed.
#include <windows.h>

#include "application_window.h"
#include "com_apartment.h"
#include "dll_search.h"
#include "main_window.h"
#include "message_boxes.h"
#include "resource_ids.h"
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
    setup::TForm1 Form1(platform);
    if (!Form1.create(application.hwnd(), icon, smallIcon)) return 1;
    application.setMainWindow(Form1.hwnd());
    application.show();
    Form1.show();

    MSG message;
    BOOL received;
    while ((received = GetMessageA(&message, nullptr, 0, 0)) != 0 && received != -1) {
        if (Form1.handleDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return received == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    setup::win::restrictDllSearchToSystemFolder();
    const setup::ComApartment apartment;
    try {
        return runProgram();
    } catch (...) {
        // Only the set-up itself can get here (the window procedures catch
        // everything their handlers throw).
        setup::win::reportCurrentException(nullptr);
        return 1;
    }
}

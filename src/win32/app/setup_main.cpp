// The program entry: make DLL loading safe, create and show the main window
// and run the message loop until the window has closed. (COM and the shell
// load on first use, after the window is on the screen.)
#include <windows.h>

#include "dll_search.h"
#include "main_window.h"
#include "message_boxes.h"
#include "resource_ids.h"
#include "startup_trace.h"
#include "taskbar_window.h"
#include "win32_ansi_code_page.h"
#include "win32_platform.h"

namespace {

HICON loadProgramIcon(int size) {
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size,
                                         size, LR_DEFAULTCOLOR | LR_SHARED));
}

int runProgram() {
    setup::win::traceStartup("WinMain");
    const HICON icon = loadProgramIcon(GetSystemMetrics(SM_CXICON));
    const HICON smallIcon = loadProgramIcon(GetSystemMetrics(SM_CXSMICON));
    setup::win::TaskbarWindow taskbar;
    setup::win::traceStartup("icons loaded");
    taskbar.create(icon, smallIcon);
    setup::win::traceStartup("taskbar owner made");

    // Never destroyed: it holds the removal script's input, which is to close
    // only with the process itself, once the program file can be deleted.
    setup::Win32Platform& platform = *new setup::Win32Platform;
    setup::MainWindow mainWindow(platform);
    if (!mainWindow.create({taskbar.hwnd(), icon, smallIcon})) return 1;
    taskbar.setMainWindow(mainWindow.hwnd());
    // The taskbar button comes once the window is drawn: an owned window has
    // none of its own, so until then there is no button at all.
    mainWindow.show([&taskbar] { taskbar.show(); });

    return mainWindow.runMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Without the restriction a DLL planted beside the program (a download
    // folder) would run with administrator rights: the program does not run.
    if (!setup::win::restrictDllSearchToSystemFolder()) {
        setup::win::showErrorMessage(nullptr, setup::win::kDllSearchUpdateNeeded);
        return 1;
    }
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

// The program entry: make DLL loading safe, read the command line, then show
// the main window and run the message loop until it has closed, or run
// quietly. (COM and the shell load on first use, after the window is drawn.)
#include <windows.h>

#include <string>

#include "command_line_run.h"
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

// Without its window nothing can run: the reason goes into the log and, with
// someone at the screen, into a box (which may well not open either), and
// the run ends as failed, which a deployment tool reads as such.
int windowNotOpened(setup::Win32Platform& platform, setup::RunLog& log, const setup::WindowStart& start) {
    const std::string text = "The window could not be opened: " + platform.errorText(GetLastError());
    log.write(text);
    if (!start.passive) setup::win::showErrorMessage(nullptr, text);
    return setup::exit_code::kFailed;
}

int runWindow(setup::Win32Platform& platform, setup::RunSession& session, setup::RunLog& log,
              setup::WindowStart start) {
    setup::win::traceStartup("WinMain");
    const HICON icon = loadProgramIcon(GetSystemMetrics(SM_CXICON));
    const HICON smallIcon = loadProgramIcon(GetSystemMetrics(SM_CXSMICON));
    setup::win::TaskbarWindow taskbar;
    setup::win::traceStartup("icons loaded");
    taskbar.create(icon, smallIcon);
    setup::win::traceStartup("taskbar owner made");

    setup::MainWindow mainWindow(platform, session, start);
    if (!mainWindow.create({taskbar.hwnd(), icon, smallIcon})) return windowNotOpened(platform, log, start);
    taskbar.setMainWindow(mainWindow.hwnd());
    // The taskbar button comes once the window is drawn: an owned window has
    // none of its own, so until then there is no button at all.
    mainWindow.show([&taskbar] { taskbar.show(); });

    mainWindow.runMessageLoop();
    return mainWindow.ending().exitCode();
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
        return setup::win::runFromCommandLine(GetCommandLineA(), runWindow);
    } catch (...) {
        // Only the set-up itself can get here (the window procedures catch
        // everything their handlers throw).
        setup::win::reportCurrentException(nullptr);
        return 1;
    }
}

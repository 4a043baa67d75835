// Starts a program by one of the routes the setup program's OK takes, so that
// a route can be tried end to end without the setup program: whatever the
// started program then shows (or fails to show) is the route's doing.
//   start_route ROUTE PROGRAM WORKING_FOLDER
//     desktop-shell       the desktop shell is asked to start it
//     shell-window-owner  started with the token of the shell window's owner
//     this-program        this program's own shell start
//     direct              CreateProcess, the plain start for comparison
// The shell routes are the setup program's own functions, with a check that
// lets any shell start (under Wine every shell reads as elevated, which the
// setup program refuses). Exit code 0 when the route reports a start, 1 when
// it does not, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <string>

#include "com_apartment.h"
#include "desktop_shell_start.h"
#include "kernel_handle.h"
#include "shell_owner_start.h"
#include "win32_platform.h"

namespace {

bool anyShell(DWORD) { return true; }

bool startDirectly(const std::string& program, const std::string& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + program + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &started))
        return false;
    const setup::KernelHandle process(started.hProcess);
    const setup::KernelHandle thread(started.hThread);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: start_route desktop-shell|shell-window-owner|this-program|direct PROGRAM FOLDER\n");
        return 2;
    }
    const std::string route = argv[1];
    const std::string program = argv[2];
    const std::string folder = argv[3];
    bool started = false;
    if (route == "desktop-shell") {
        // The setup program asks from its window thread, which has joined a
        // COM apartment by then.
        const setup::ComApartment apartment;
        started = setup::openThroughDesktopShell(program, folder, &anyShell);
    } else if (route == "shell-window-owner") {
        started = setup::startWithShellWindowOwnersToken(program, folder, &anyShell);
    } else if (route == "this-program") {
        setup::Win32Platform platform;
        started = platform.startAs(setup::StartRoute::ThisProgram, program, folder);
    } else if (route == "direct") {
        started = startDirectly(program, folder);
    } else {
        std::fprintf(stderr, "start_route: unknown route %s\n", route.c_str());
        return 2;
    }
    return started ? 0 : 1;
}

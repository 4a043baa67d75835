// Starting programs and files, the program's own path, the system folder and sleep.
#include "win32_platform.h"

#include <string>

#include "desktop_shell_start.h"
#include "kernel_handle.h"
#include "last_error.h"
#include "module_path.h"
#include "setup_error.h"
#include "shell_libraries.h"
#include "shell_owner_start.h"
#include "system_library.h"
#include "text_rules.h"
#include "token_rights.h"

namespace setup {
namespace {

bool isBatchFile(const std::string& path) {
    return endsWithIgnoringAsciiCase(path, ".bat") || endsWithIgnoringAsciiCase(path, ".cmd");
}


}  // namespace

std::string batchCommandLine(const std::string& script) { return "cmd.exe /d /v:off /c \"\"" + script + "\"\""; }

bool Win32Platform::startAs(StartRoute route, const std::string& file, const std::string& workingFolder) {
    switch (route) {
    case StartRoute::DesktopShell:
        // Reached from a COM apartment, which the window thread joined with
        // its first shortcut (install makes them before OK).
        return openThroughDesktopShell(file, workingFolder, &processRunsAsPlainUser);
    case StartRoute::ShellWindowOwner:
        return startWithShellWindowOwnersToken(file, workingFolder, &processRunsAsPlainUser);
    case StartRoute::ThisProgram:
        return shell::execute(owner_, "open", file.c_str(), workingFolder.empty() ? nullptr : workingFolder.c_str(),
                              SW_SHOWNORMAL) > 32;
    }
    return false;
}

bool Win32Platform::runsElevated() { return processRunsElevated(); }

void Win32Platform::startHidden(const std::string& program, const std::string& workingFolder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    std::string application = program;
    std::string commandLine = "\"" + program + "\"";
    // A batch file reads from a pipe whose other end only this object holds:
    // reading it returns once the program has ended, whenever that is, so the
    // script needs no guess of how long the program takes to go.
    KernelHandle readEnd;
    KernelHandle writeEnd;
    KernelHandle discard;
    if (isBatchFile(program)) {
        // CreateProcess cannot start a batch file itself: the command
        // interpreter of the system folder runs it.
        const std::string system = systemFolder();
        if (system.empty()) win::throwLastError();
        application = system + "\\cmd.exe";
        commandLine = batchCommandLine(program);
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE reading = nullptr;
        HANDLE writing = nullptr;
        if (!CreatePipe(&reading, &writing, &inheritable, 0)) win::throwLastError();
        readEnd = KernelHandle(reading);
        writeEnd = KernelHandle(writing);
        // Only the reading end goes to the script; were the writing end
        // inherited too, the script would wait for itself.
        if (!SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0)) win::throwLastError();
        // With the input given, the output handles are given too: real ones
        // that lead nowhere. A script given its input alone can end before
        // the program it waits for has ended.
        discard = KernelHandle(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                           OPEN_EXISTING, 0, nullptr));
        if (!discard.valid()) win::throwLastError();
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = reading;
        startup.hStdOutput = discard.get();
        startup.hStdError = discard.get();
    }

    PROCESS_INFORMATION started{};
    // CreateProcessA may write into the command line, so it gets its own copy.
    if (!CreateProcessA(application.c_str(), &commandLine[0], nullptr, nullptr, readEnd.valid() ? TRUE : FALSE,
                        CREATE_NO_WINDOW, nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                        &started))
        win::throwLastError();
    // Not waited for: both handles go at once.
    KernelHandle process(started.hProcess);
    KernelHandle thread(started.hThread);
    if (writeEnd.valid()) batchInput_ = std::move(writeEnd);
}

std::string Win32Platform::programFilePath() { return win::runningProgramPath(); }

std::string Win32Platform::systemFolder() { return systemFolderPath(); }

void Win32Platform::sleep(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace setup

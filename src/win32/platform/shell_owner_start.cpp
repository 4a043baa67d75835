// GetShellWindow -> its process -> that process's token, made a primary token
// of our own -> CreateProcessWithTokenW. The caller needs the impersonation
// privilege, which administrators hold (CreateProcessAsUser would need the
// primary-token privilege, which they do not).
#include "shell_owner_start.h"

#include <windows.h>

#include "kernel_handle.h"
#include "wide_text.h"

namespace setup {
namespace {

// The shell window owner's token as a primary token this process may start a
// program with; empty where any step fails.
KernelHandle shellWindowOwnersToken(ShellCheck shellMayStart) {
    const HWND shellWindow = GetShellWindow();
    if (shellWindow == nullptr) return {};
    DWORD processId = 0;
    GetWindowThreadProcessId(shellWindow, &processId);
    // The shell of our own process would give back our own rights.
    if (processId == 0 || processId == GetCurrentProcessId()) return {};
    // An elevated shell would lend administrator rights.
    if (!shellMayStart(processId)) return {};
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process.get(), TOKEN_DUPLICATE, &opened)) return {};
    const KernelHandle shellToken(opened);
    HANDLE primary = nullptr;
    const DWORD access = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                         TOKEN_ADJUST_SESSIONID;
    if (!DuplicateTokenEx(shellToken.get(), access, nullptr, SecurityImpersonation, TokenPrimary, &primary))
        return {};
    return KernelHandle(primary);
}

}  // namespace

bool startWithShellWindowOwnersToken(const std::string& file, const std::string& workingFolder,
                                     ShellCheck shellMayStart) {
    const KernelHandle token = shellWindowOwnersToken(shellMayStart);
    if (!token.valid()) return false;
    const win::WideText program = win::ansiToWide(file);
    const win::WideText folder = win::ansiToWide(workingFolder);
    if (program.empty() || folder.empty()) return false;
    // The quoted path alone: its spaces are no parameters. The call may write
    // into the command line, so it is a copy of its own.
    win::WideText commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessWithTokenW(token.get(), 0, program.c_str(), &commandLine[0], 0, nullptr, folder.c_str(),
                                 &startup, &started))
        return false;
    // Not waited for: both handles go at once.
    const KernelHandle process(started.hProcess);
    const KernelHandle thread(started.hThread);
    return true;
}

}  // namespace setup

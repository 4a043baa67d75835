#include "command_line_run.h"

#include <windows.h>

#include "all_users_default.h"
#include "command_line.h"
#include "log_file.h"
#include "logging_view.h"
#include "machine_setup_lock.h"
#include "message_boxes.h"
#include "module_path.h"
#include "path_rules.h"
#include "run_ending.h"
#include "shortcut_scope.h"

namespace setup::win {

namespace {

// The procedure at once, with no window: the quiet view answers for it.
int runQuietly(RunSession& session, SetupMode mode) {
    QuietView view(mode);
    SetupSettings settings;
    session.load(settings, view);
    session.start(settings, view);
    return view.ending().exitCode();
}

// Deployment tools start the program from folders of their own: with any
// switch the package is the one beside the program file.
void enterProgramFolder() {
    const std::string program = runningProgramPath();
    const std::string folder = folderPartOf(program);
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}

int ended(RunLog& log, int code) {
    log.write("Exit code: " + std::to_string(code));
    return code;
}

}  // namespace

int runFromCommandLine(const std::string& commandLine, const WindowRun& runWindow) {
    const StartRequest request = parseStartRequest(argumentsOf(commandLine));
    const bool quiet = request.attendance == Attendance::Quiet;
    if (!request.valid) {
        if (!quiet) showErrorMessage(nullptr, std::string("The command line was not understood.\n\n") + kUsageText);
        return exit_code::kBadCommandLine;
    }
    if (request.usage) {
        if (!quiet) showPlainMessage(nullptr, kUsageText);
        return exit_code::kDone;
    }

    // Opened before the current folder changes: a relative name is the
    // starter's, from where it started us.
    NoLog noLog;
    std::unique_ptr<LogFile> logFile;
    if (!request.logFile.empty()) {
        logFile = std::make_unique<LogFile>(request.logFile);
        if (!logFile->opened()) {
            if (!quiet)
                showErrorMessage(nullptr, "The log file '" + request.logFile + "' could not be opened.");
            return exit_code::kLogNotOpened;
        }
    }
    RunLog& log = logFile ? static_cast<RunLog&>(*logFile) : noLog;
    log.write("Setup started: " + commandLine);

    if (request.anySwitch) enterProgramFolder();

    // Never destroyed: it holds the removal script's input, which is to close
    // only with the process itself, once the program file can be deleted.
    Win32Platform& platform = *new Win32Platform;
    const bool allUsers = request.allUsers || shortcutsForAllUsersImplied();
    platform.setShellFoldersForAllUsers(allUsers);
    if (allUsers) log.write("Shortcuts for all users");

    // The shortcuts of the other scope go on uninstall too: an install for
    // all users is undone by the Installed-apps entry's plain /uninstall.
    ShortcutScope otherScope(platform, !allUsers);
    MachineSetupLock lock;
    RunSession session(platform, lock, log, request.attendance, &otherScope);
    if (quiet) return ended(log, runQuietly(session, request.mode));
    return ended(log, runWindow(platform, session, log, {request.mode, request.attendance == Attendance::Passive}));
}

}  // namespace setup::win

#pragma once
// One run of the program, clicked or not: the settings' load, Start and the
// finish, each through the run's log, and Start only while this program holds
// the machine's setup lock. The window's handlers and the quiet run both go
// through it, so both run the same procedures.
#include <optional>

#include "command_line.h"
#include "logged_roles.h"
#include "procedure_roles.h"
#include "run_log.h"
#include "setup_lock.h"
#include "setup_settings.h"
#include "setup_view.h"

namespace setup {

// Shown, or logged, when another setup holds the lock.
extern const char* const kAnotherSetupRunningMessage;

class RunSession {
public:
    // `otherShortcutScope`, when given, is where an uninstall removes this
    // program's shortcuts as well.
    template <class Platform>
    RunSession(Platform& platform, SetupLock& lock, RunLog& log, Attendance attendance,
               Shell* otherShortcutScope = nullptr)
        : files_(platform, log),
          shell_(platform, log),
          scripts_(platform, log),
          textFiles_(platform),
          programs_(platform),
          clock_(platform),
          systemFolders_(platform),
          installedApps_(platform),
          signatures_(platform),
          lock_(lock),
          log_(log),
          attendance_(attendance) {
        if (otherShortcutScope) otherShell_.emplace(*otherShortcutScope, log);
    }

    bool unattended() const { return attendance_ != Attendance::Clicked; }

    // Each step writes what its view shows into the log as well; unattended,
    // the messages go to the log only.
    // Loads the settings; errors are logged, and raised when clicked.
    void load(SetupSettings& settings, SetupView& view);
    // What Start runs: the checked procedures, once this program holds the
    // lock (else it says another setup runs and changes nothing). Clicked,
    // errors are logged and raised; unattended they are logged only, and a
    // procedure that ended runs its finish at once (finishUnattended).
    void start(const SetupSettings& settings, SetupView& view);
    // OK's caption on the finished page.
    void finish(const SetupSettings& settings, SetupView& view);
    // The finish as OK's would run it, except that the installed program is
    // never started: the window closes, and an uninstall from the install
    // folder leaves it to the removal script (or the next restart).
    void finishUnattended(const SetupSettings& settings, SetupView& view);

private:
    template <class Step>
    void logErrorsOf(Step step);

    LoggedFileSystem files_;
    LoggedShell shell_;
    std::optional<LoggedShell> otherShell_;
    LoggedTextFileWriter scripts_;
    TextFileReader& textFiles_;
    Programs& programs_;
    Clock& clock_;
    SystemFolders& systemFolders_;
    InstalledApps& installedApps_;
    ManifestSignatures& signatures_;
    SetupLock& lock_;
    RunLog& log_;
    const Attendance attendance_;
};

}  // namespace setup

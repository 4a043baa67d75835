/*
 * Runs load, Start and finish, each through a LoggingView made for that call, and decides how far
 * an error travels. logErrorsOf() logs an exception and throws it on; load() and start() then pass
 * it to the caller in a clicked run and swallow it in an unattended one. After an unattended Start
 * the run goes straight on to its finish, or closes the window when the procedures were refused or
 * threw.
 */
#include "run_session.h"

#include <exception>

#include "logging_view.h"
#include "procedures.h"

namespace setup {

const char* const kAnotherSetupRunningMessage =
    "Another setup is installing or uninstalling a program on this computer: try again once it has ended.";

namespace {

// Released however the procedures end.
class HeldLock {
public:
    explicit HeldLock(SetupLock& lock) : lock_(lock), held_(lock.tryHold()) {}
    // Releases only what tryHold() granted, so a refused Start leaves the other setup's lock
    // alone.
    ~HeldLock() {
        if (held_) lock_.release();
    }
    // A copy would release the same lock a second time.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }

private:
    SetupLock& lock_;
    const bool held_;
};

}  // namespace

template <class Step>
void RunSession::logErrorsOf(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        log_.write(std::string("Error: ") + error.what());
        throw;
    } catch (...) {
        log_.write("Error: unexpected error");
        throw;
    }
}

void RunSession::load(SetupSettings& settings, SetupView& shown) {
    LoggingView view(shown, log_, unattended());
    try {
        logErrorsOf([&] { loadSettings(settings, view, SettingsSources(files_, textFiles_, systemFolders_, signatures_)); });
    } catch (...) {
        // Unattended, Start tells the log that nothing loaded.
        if (!unattended()) throw;
    }
}

void RunSession::start(const SetupSettings& settings, SetupView& shown) {
    LoggingView view(shown, log_, unattended());
    bool ran = false;
    try {
        // The lock lives as long as the try block: it is released before finishUnattended() runs
        // below, and also when a procedure throws.
        const HeldLock lock(lock_);
        if (!lock.held()) {
            view.ending().note(ProcedureEnd::AnotherSetupRunning);
            view.showMessage(kAnotherSetupRunningMessage);
        } else {
            InstallRoles roles(files_, textFiles_, shell_, systemFolders_, programs_, clock_, installedApps_);
            if (otherShell_) roles.otherShortcutScope = &*otherShell_;
            logErrorsOf([&] { runCheckedProcedures(settings, view, roles); });
            // Reached only when nothing was thrown, so a refusal and an error both skip the
            // finish.
            ran = true;
        }
    } catch (...) {
        // Nobody is there to read an error box: the log holds it, and the
        // ending counts the procedure as failed.
        if (!unattended()) throw;
    }
    if (!unattended()) return;
    if (ran) {
        // Passes shown rather than view, because finish() puts a LoggingView of its own around it.
        finishUnattended(settings, shown);
    } else {
        view.closeWindow();
    }
}

void RunSession::finish(const SetupSettings& settings, SetupView& shown) {
    LoggingView view(shown, log_, unattended());
    logErrorsOf([&] { finishAction(settings, view, FinishRoles(files_, scripts_, programs_)); });
}

void RunSession::finishUnattended(const SetupSettings& settings, SetupView& view) {
    // selectedMode() tests Install first, so with both options checked the run counts as an
    // install and only closes the window.
    if (view.selectedMode() != SetupMode::Uninstall) return view.closeWindow();
    // When finish() throws, the Incomplete noted below replaces the procedure's last ending, so an
    // uninstall that had reported Completed counts as kFailed.
    try {
        finish(settings, view);
    } catch (...) {
        // The folder stays behind, unsaid but for the log: no success.
        view.ending().note(ProcedureEnd::Incomplete);
        view.closeWindow();
    }
}

}  // namespace setup

/*
 * Turns the endings the procedures report into one exit code. note() keeps two conditions as flags
 * and writes any other ending over the last entry of ends_, which procedureBegan() added as
 * Incomplete. exitCode() lets the flag of a refused Start or an empty list decide first, and
 * otherwise picks the worst entry.
 */
#include "run_ending.h"

namespace setup {

namespace {

// Higher is worse: the code a run of several procedures ends with.
int severity(int code) {
    switch (code) {
        case exit_code::kDone:
            return 0;
        case exit_code::kNotInstalled:
            return 1;
        case exit_code::kFailed:
            return 2;
        case exit_code::kNoManifest:
            return 3;
        default:
            return 4;
    }
}

int codeOf(ProcedureEnd end) {
    switch (end) {
        case ProcedureEnd::Completed:
        case ProcedureEnd::RemovalAtRestart:
            return exit_code::kDone;
        case ProcedureEnd::NotInstalled:
            return exit_code::kNotInstalled;
        case ProcedureEnd::NoManifest:
            return exit_code::kNoManifest;
        case ProcedureEnd::AnotherSetupRunning:
            return exit_code::kAnotherSetupRunning;
        case ProcedureEnd::Incomplete:
            break;
    }
    return exit_code::kFailed;
}

}  // namespace

void RunEnding::note(ProcedureEnd end) {
    if (end == ProcedureEnd::RemovalAtRestart) {
        restartNeeded_ = true;
        return;
    }
    if (end == ProcedureEnd::AnotherSetupRunning) {
        anotherSetupRunning_ = true;
        return;
    }
    // back() on an empty vector is undefined, so an ending noted before any procedure began gets
    // an entry of its own to overwrite.
    if (ends_.empty()) procedureBegan();
    ends_.back() = end;
}

int RunEnding::exitCode() const {
    // A refused Start outranks what ran before it: Completed followed by a refusal gives 1618.
    if (anotherSetupRunning_) return exit_code::kAnotherSetupRunning;
    if (ends_.empty()) return settingsLoaded_ ? exit_code::kCancelled : exit_code::kNoManifest;
    int code = exit_code::kDone;
    // Completed and NotInstalled together give 1605, as severity 1 beats 0, and restartNeeded_ can
    // then no longer make it 3010.
    for (ProcedureEnd end : ends_)
        if (severity(codeOf(end)) > severity(code)) code = codeOf(end);
    if (code == exit_code::kDone && restartNeeded_) return exit_code::kDoneAfterRestart;
    return code;
}

}  // namespace setup

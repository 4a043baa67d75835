#pragma once
// How a run of the program ended, as the exit code that deployment tools
// already know from Windows Installer.
#include <vector>

namespace setup {

namespace exit_code {
constexpr int kDone = 0;
constexpr int kBadCommandLine = 87;
constexpr int kCancelled = 1602;
constexpr int kFailed = 1603;
constexpr int kNotInstalled = 1605;
constexpr int kAnotherSetupRunning = 1618;
constexpr int kNoManifest = 1619;
constexpr int kLogNotOpened = 1622;
constexpr int kDoneAfterRestart = 3010;
}  // namespace exit_code

// The ways a procedure ends, as the procedures report them.
enum class ProcedureEnd {
    Completed,            // every file done
    Incomplete,           // the finished page, with files left undone
    NotInstalled,         // an uninstall that found no install folder
    NoManifest,           // Start without loaded settings
    AnotherSetupRunning,  // Start while another setup works on this machine
    RemovalAtRestart,     // the finish left the folder to the next restart
};

// What the procedures of one run reported. A procedure that began and reported
// no end (refused at Start, or stopped by an error) has failed; when Start ran
// more than one, the worst ending counts.
class RunEnding {
public:
    void settingsLoaded() { settingsLoaded_ = true; }
    // A Start refused because another setup ran counts only until the next
    // Start that runs.
    void procedureBegan() {
        anotherSetupRunning_ = false;
        ends_.push_back(ProcedureEnd::Incomplete);
    }
    // The end of the procedure that began last; a removal left to the next
    // restart belongs to the whole run.
    void note(ProcedureEnd end);

    // Nothing began: cancelled, or no usable manifest when none loaded.
    int exitCode() const;

private:
    bool settingsLoaded_ = false;
    bool restartNeeded_ = false;
    bool anotherSetupRunning_ = false;
    std::vector<ProcedureEnd> ends_;
};

}  // namespace setup

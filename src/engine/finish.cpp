// The OK step of the finished page: what cannot be done while the program runs.
#include "procedures.h"
#include "removal_script.h"
#include "setup_error.h"
#include "user_start.h"

namespace setup {

namespace {

// The script runs from here, outside the install folder, so that its own
// current folder never keeps that folder from being removed.
const char* const kScriptWorkingFolder = "c:\\";

void writeRemovalScript(const RemovalTarget& target, const FinishRoles& roles) {
    // The command interpreter reads batch files in its own code page; a path it
    // cannot represent raises here rather than giving a script that deletes
    // nothing.
    RemovalTarget written = target;
    written.programFile = roles.scripts.toBatchCodePage(target.programFile);
    written.folder = roles.scripts.toBatchCodePage(target.folder);
    const std::string pause = roles.scripts.toBatchCodePage(pauseProgramIn(roles.programs.systemFolder()));

    // Made fresh: a file someone else made or holds open is never written into.
    // If one appears between the two calls, creating it raises.
    roles.files.deleteFile(kRemovalScriptPath);
    roles.scripts.writeTextFile(kRemovalScriptPath, removalScriptLines(written, pause), /*createNew=*/true);
}

// The way out when the script cannot be made (any user may put a folder of
// its name in the root of C:, or hold such a file open): Windows removes the
// program file and then its folder when it next starts. False when it will
// not (no right to ask it).
bool removeAtRestart(const RemovalTarget& target, const FinishRoles& roles) {
    return roles.files.removeAtRestart(target.programFile) && roles.files.removeAtRestart(target.folder);
}

// An uninstall that left files behind keeps Setup.ini and Setup.exe in the
// install folder, so that running it again finishes the job: no script may
// take them then.
bool wayBackKept(const SetupSettings& settings, const FinishRoles& roles) {
    return roles.files.fileExists(settings.InstallDir + kManifestName);
}

}  // namespace

void finishAction(const SetupSettings& settings, SetupView& view, const FinishRoles& roles) {
    const SetupMode mode = view.selectedMode();
    if (mode == SetupMode::Install) {
        // The program gets the install folder as its working folder; where
        // that folder cannot be entered it is not started at all (a failure
        // to start is silent) rather than started somewhere else.
        if (roles.files.setCurrentDirectory(settings.InstallDir))
            startAsSignedInUser(roles.programs, settings.InstallDir + settings.MainExe, settings.InstallDir);
    } else if (mode == SetupMode::Uninstall && roles.files.folderExists(settings.InstallDir) &&
               !wayBackKept(settings, roles)) {
        const RemovalTarget target = removalTargetFor(roles.programs.programFilePath(), settings.InstallDir);
        try {
            writeRemovalScript(target, roles);
        } catch (const SetupError& error) {
            // Without a way out the error stands and the window stays.
            if (!removeAtRestart(target, roles)) throw;
            view.ending().note(ProcedureEnd::RemovalAtRestart);
            view.showMessage(restartRemovalMessage(target, error.what()));
            view.terminateApplication();
            view.closeWindow();
            return;
        }
        // Raises when the script cannot be started: the window stays, rather
        // than the program ending and leaving its folder behind unsaid.
        roles.programs.startHidden(kRemovalScriptPath, kScriptWorkingFolder);
        view.terminateApplication();
    }
    view.closeWindow();
}

void closeOnly(SetupView& view) { view.closeWindow(); }

}  // namespace setup

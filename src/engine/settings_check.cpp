/*
 * Decides whether an install folder and a main program may be used, partly from the spelling alone
 * and partly by asking Windows through SystemFolders. The check functions turn a refusal into a
 * SetupError that quotes the text. settingsReady() guards the procedures instead: it enters a new
 * one in the run's ending and tells whether the settings loaded.
 */
#include "settings_check.h"

#include "entry_rules.h"
#include "path_rules.h"
#include "setup_error.h"
#include "text_rules.h"

namespace setup {

bool isValidInstallFolder(const std::string& line) {
    return installFolderProblem(line) == PathProblem::None && endsWithSeparator(line);
}

void checkInstallFolderLine(const std::string& line) {
    if (!isValidInstallFolder(line)) throw invalidInstallFolderError(line);
}

void checkMainProgramLine(const std::string& line) {
    if (!isBlank(line) && !isAcceptedEntry(line)) throw invalidProgramFileError(line);
}

bool isSystemFolder(const std::string& installFolder, SystemFolders& systemFolders) {
    const std::string folder = systemFolders.resolvedPath(installFolder);
    // Each system folder resolved too: the system may give one in its short form.
    for (const std::string& windows : systemFolders.windowsFolders()) {
        if (!windows.empty() && isFolderOrBelow(folder, systemFolders.resolvedPath(windows))) return true;
    }
    // Unlike the Windows folders, a shared root is refused only itself: with "C:\Program Files" as
    // a root, "C:\Program Files\Demo\" passes this loop.
    for (const std::string& root : systemFolders.sharedRoots()) {
        if (!root.empty() && isSameFolder(folder, systemFolders.resolvedPath(root))) return true;
    }
    return false;
}

void checkNotSystemFolder(const std::string& installFolder, SystemFolders& systemFolders) {
    if (isSystemFolder(installFolder, systemFolders)) throw invalidInstallFolderError(installFolder);
}

bool isBelowShareRoot(const std::string& folder) {
    // "C:\Apps\" has a root of length 3 with ':' second, so it is no share; length 0 means no root
    // and gives false too. folder[1] is read only when the length is 3, so it exists.
    const std::size_t root = rootLength(folder);
    // A drive root is "X:" and a separator; every other root is a share's.
    return root != 0 && (root != 3 || folder[1] != ':');
}

bool isNetworkFolder(const std::string& installFolder, SystemFolders& systemFolders) {
    if (isBelowShareRoot(installFolder)) return true;
    // A root of length 3 is a drive's here, as shares have returned above. The drive is asked for
    // with a backslash whatever the line used: "Z:/Apps/" asks about "Z:\".
    return rootLength(installFolder) == 3 && systemFolders.isNetworkDrive(installFolder.substr(0, 2) + "\\");
}

void checkNotNetworkFolder(const std::string& installFolder, SystemFolders& systemFolders) {
    if (isNetworkFolder(installFolder, systemFolders)) throw invalidInstallFolderError(installFolder);
}

bool settingsReady(const SetupSettings& settings, SetupView& view) {
    // Must come before note(), which overwrites the last entry: otherwise NoManifest would replace
    // the ending of an earlier procedure.
    view.ending().procedureBegan();
    if (settings.loaded) return true;
    view.ending().note(ProcedureEnd::NoManifest);
    view.showMessage("Setup.ini could not be loaded !");
    return false;
}

}  // namespace setup

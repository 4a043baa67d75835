#include "settings_check.h"

#include "entry_rules.h"
#include "path_rules.h"
#include "setup_error.h"
#include "text_rules.h"

namespace setup {

bool isValidInstallFolder(const std::string& line) { return installFolderProblem(line) == PathProblem::None; }

void checkInstallFolderLine(const std::string& line) {
    if (!isValidInstallFolder(line)) throw invalidInstallFolderError(line);
}

void checkMainProgramLine(const std::string& line) {
    if (!isBlank(line) && !isAcceptedEntry(line)) throw invalidProgramFileError(line);
}

bool settingsReady(const SetupSettings& settings, SetupView& view) {
    if (settings.loaded) return true;
    view.showMessage("Setup.ini could not be loaded !");
    return false;
}

}  // namespace setup

#include "settings_check.h"

namespace setup {

bool settingsReady(const SetupSettings& settings, SetupView& view) {
    if (settings.loaded) return true;
    view.showMessage("Setup.ini could not be loaded !");
    return false;
}

}  // namespace setup

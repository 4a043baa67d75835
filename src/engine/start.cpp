// Start: what the window's Start button runs, chosen by the checked options.
#include "procedures.h"

namespace setup {

void start(const SetupSettings& settings, SetupView& view, const StartRoles& roles) {
    if (view.isChecked(SetupMode::Install)) install(settings, view, roles.forInstall());
    if (view.isChecked(SetupMode::Uninstall)) uninstall(settings, view, roles.forUninstall());
}

}  // namespace setup

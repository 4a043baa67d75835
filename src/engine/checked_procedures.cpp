// What the window's Start button runs, chosen by the checked options.
#include "procedures.h"

namespace setup {

void runCheckedProcedures(const SetupSettings& settings, SetupView& view, const CheckedProceduresRoles& roles) {
    if (view.isChecked(SetupMode::Install)) install(settings, view, roles.forInstall());
    if (view.isChecked(SetupMode::Uninstall)) uninstall(settings, view, roles.forUninstall());
}

}  // namespace setup

// What the window's Start button runs, chosen by the checked options.
#include "procedures.h"

namespace setup {

void runCheckedProcedures(const SetupSettings& settings, SetupView& view, const InstallRoles& roles) {
    if (view.isChecked(SetupMode::Install)) install(settings, view, roles);
    if (view.isChecked(SetupMode::Uninstall)) uninstall(settings, view, roles);
}

}  // namespace setup

#pragma once
// The engine's procedures, one per user action. Each takes the settings, the
// view and the roles it acts through, keeps no state between calls, and catches
// nothing: errors travel to the window's one error handler.
#include "procedure_roles.h"
#include "setup_settings.h"
#include "setup_view.h"

namespace setup {

// What a click on Start runs: the install procedure when Install is checked,
// then the uninstall procedure when Uninstall is checked (read again once the
// install is over); nothing when neither is.
void runCheckedProcedures(const SetupSettings& settings, SetupView& view, const InstallRoles& roles);
// Start with Install checked.
void install(const SetupSettings& settings, SetupView& view, const InstallRoles& roles);
// Start with Uninstall checked.
void uninstall(const SetupSettings& settings, SetupView& view, const UninstallRoles& roles);
// The OK caption of the finished page: start the installed program, or write and
// start the removal script, then close the window.
void finishAction(const SetupSettings& settings, SetupView& view, const FinishRoles& roles);
// The OK picture of the finished page: close the window, nothing else.
void closeOnly(SetupView& view);

}  // namespace setup

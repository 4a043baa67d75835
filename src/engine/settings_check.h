#pragma once
// Install and uninstall act only on settings that loaded completely: with a
// missing or half-read manifest they would write shortcuts named ".lnk" and
// folders named by nothing.
#include "setup_settings.h"
#include "setup_view.h"

namespace setup {

// True when the settings loaded completely; otherwise tells the user so.
bool settingsReady(const SetupSettings& settings, SetupView& view);

}  // namespace setup

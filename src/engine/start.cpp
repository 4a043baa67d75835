// Start: what the window's Start button runs, chosen by the checked options.
#include "procedures.h"

namespace setup {

void start(const SetupSettings& settings, SetupView& view, PlatformServices& platform) {
    if (view.isChecked(SetupMode::Install)) install(settings, view, platform);
    if (view.isChecked(SetupMode::Uninstall)) uninstall(settings, view, platform);
}

}  // namespace setup

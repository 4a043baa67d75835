// Stands in for the installed "Setup.exe" during an uninstall started from its
// own folder: loads the copied manifest, uninstalls, then takes the finish
// action, which writes and starts the removal script, and exits. Exit code 0
// when every step went as it should.
#include <cstdio>

#include "procedures.h"
#include "recording_view.h"
#include "setup_error.h"
#include "win32_platform.h"

int main() {
    setup::Win32Platform platform;
    setup::RecordingView view;
    view.mode = setup::SetupMode::Uninstall;
    setup::SetupSettings settings;
    try {
        setup::loadSettings(settings, view, platform);
        if (!settings.loaded) {
            std::fputs("no manifest in the current folder\n", stderr);
            return 2;
        }
        setup::uninstall(settings, view, platform);
        if (view.path != "Uninstallation Completed !" || !view.messages.empty()) {
            std::fprintf(stderr, "uninstall ended with \"%s\"\n", view.path.c_str());
            return 3;
        }
        setup::finishAction(settings, view, platform);
    } catch (const setup::SetupError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 4;
    }
    return view.terminated && view.closed ? 0 : 5;
}

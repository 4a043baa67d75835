// Runs one real install, the way Start does it, on the Windows platform
// services: settings from Setup.ini in the given folder, then the install
// procedure with a view that only keeps its state (no window, so the figure
// is the procedure's own time). Prints the procedure's wall time in seconds
// and the number of files it copied.
//   install_driver SETUP_FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "com_apartment.h"
#include "procedures.h"
#include "setup_error.h"
#include "setup_settings.h"
#include "win32_platform.h"

namespace {

class StateOnlyView : public setup::SetupView {
public:
    void setBannerText(const std::string&) override {}
    void setPathText(const std::string& text) override { path_ = text; }
    void setPathLabel(const std::string&) override {}
    void enablePathBox() override {}
    int progress() override { return position_; }
    void setProgress(int position) override { position_ = std::clamp(position, 0, 100); }
    void processPendingEvents() override {}
    void showFinishedPage() override { finished = true; }
    void showMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    void beep() override {}
    bool isChecked(setup::SetupMode option) override { return option == setup::SetupMode::Install; }
    void closeWindow() override {}
    void terminateApplication() override {}

    bool finished = false;

private:
    std::string path_;
    int position_ = 0;
};

double seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: install_driver SETUP_FOLDER\n");
        return 2;
    }
    setup::ComApartment apartment;
    setup::Win32Platform platform;
    if (!platform.setCurrentDirectory(argv[1])) {
        std::fprintf(stderr, "install_driver: no folder %s\n", argv[1]);
        return 1;
    }
    StateOnlyView view;
    setup::SetupSettings settings;
    try {
        setup::loadSettings(settings, view, platform);
        const double start = seconds();
        setup::install(settings, view, platform);
        const double elapsed = seconds() - start;
        if (!view.finished) {
            std::fprintf(stderr, "install_driver: the install did not finish\n");
            return 1;
        }
        std::printf("%.3f\n", elapsed);
    } catch (const setup::SetupError& error) {
        std::fprintf(stderr, "install_driver: %s\n", error.what());
        return 1;
    }
    return 0;
}

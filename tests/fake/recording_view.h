#pragma once
// A SetupView that records what the engine shows, with a progress bar that
// clamps like the real one.
#include <functional>
#include <string>
#include <vector>

#include "setup_view.h"

namespace setup {

class RecordingView : public SetupView {
public:
    std::string banner = "Setup";  // the design-time caption
    std::string path;
    std::string pathLabel = "Path:";
    bool pathEnabled = false;
    int position = 0;
    bool finishedPage = false;
    SetupMode mode = SetupMode::Install;  // the checked option (Neither: none)
    bool bothChecked = false;  // both options checked, as a check set from outside can make them
    std::vector<std::string> messages;
    std::vector<int> progressHistory;  // every position after clamping
    int beeps = 0;
    int eventPasses = 0;
    bool closed = false;
    bool terminated = false;
    // Every call in order, e.g. "path Demo.exe", "label Copying ...", "events",
    // "progress 33", "finished", "message ...", "beep", "close", "terminate".
    std::vector<std::string> log;
    // Runs during each pass over pending events (a click arriving mid-loop).
    std::function<void()> onPendingEvents;

    void setBannerText(const std::string& text) override;
    void setPathText(const std::string& text) override;
    void setPathLabel(const std::string& text) override;
    void enablePathBox() override;
    int progress() override { return position; }
    void setProgress(int value) override;
    void processPendingEvents() override;
    void showFinishedPage() override;
    void showMessage(const std::string& text) override;
    void beep() override;
    bool isChecked(SetupMode option) override {
        return option != SetupMode::Neither && (bothChecked || option == mode);
    }
    void closeWindow() override;
    void terminateApplication() override;
};

}  // namespace setup

#pragma once
// A SetupView that keeps only the window's current state (the recording view
// keeps a log that grows with the work, which would swamp a memory figure).
#include <string>

#include "entry_rules.h"
#include "setup_view.h"

namespace setup::bench {

class LeanView : public SetupView {
public:
    void setBannerText(const std::string& text) override { banner_ = text; }
    // As the window's path box: at most the first 32,767 characters.
    void setPathText(const std::string& text) override { path_ = text.substr(0, kLongestWindowsPath); }
    void setPathLabel(const std::string& text) override { label_ = text; }
    void enablePathBox() override {}
    int progress() override { return position_; }
    void setProgress(int position) override;
    void processPendingEvents() override { ++eventPasses; }
    void showFinishedPage() override { finished = true; }
    void showMessage(const std::string& text) override { lastMessage = text; }
    void beep() override {}
    bool isChecked(SetupMode option) override { return option == SetupMode::Install; }
    void closeWindow() override {}
    void terminateApplication() override {}

    bool finished = false;
    unsigned long long eventPasses = 0;
    std::string lastMessage;

private:
    std::string banner_, path_, label_;
    int position_ = 0;
};

}  // namespace setup::bench

#pragma once
// A view that writes what the window would show into the run's log and hands
// every call on to the view it wraps. Unattended, the messages go to the log
// only: nobody is there to click their OK.
#include "run_log.h"
#include "setup_view.h"

namespace setup {

class LoggingView final : public SetupView {
public:
    LoggingView(SetupView& shown, RunLog& log, bool messagesToLogOnly)
        : shown_(shown), log_(log), messagesToLogOnly_(messagesToLogOnly) {}

    void setBannerText(const std::string& text) override { shown_.setBannerText(text); }
    void setPathText(const std::string& text) override;
    void setPathLabel(const std::string& text) override { shown_.setPathLabel(text); }
    void enablePathBox() override { shown_.enablePathBox(); }
    int progress() override { return shown_.progress(); }
    void setProgress(int position) override { shown_.setProgress(position); }
    void processPendingEvents() override { shown_.processPendingEvents(); }
    void showFinishedPage() override { shown_.showFinishedPage(); }
    void showMessage(const std::string& text) override;
    void beep() override { shown_.beep(); }
    bool isChecked(SetupMode option) override { return shown_.isChecked(option); }
    void closeWindow() override { shown_.closeWindow(); }
    void terminateApplication() override { shown_.terminateApplication(); }
    RunEnding& ending() override { return shown_.ending(); }

private:
    SetupView& shown_;
    RunLog& log_;
    const bool messagesToLogOnly_;
};

// The view of a run without a window: it keeps what a window would hold and
// answers as a person who never clicks would see it: the option chosen on the
// command line stays checked, no event ever waits.
class QuietView final : public SetupView {
public:
    explicit QuietView(SetupMode mode) : mode_(mode) {}

    void setBannerText(const std::string&) override {}
    void setPathText(const std::string&) override {}
    void setPathLabel(const std::string&) override {}
    void enablePathBox() override {}
    int progress() override { return progress_; }
    void setProgress(int position) override;
    void processPendingEvents() override {}
    void showFinishedPage() override {}
    void showMessage(const std::string&) override {}
    void beep() override {}
    bool isChecked(SetupMode option) override { return option != SetupMode::Neither && option == mode_; }
    void closeWindow() override {}
    void terminateApplication() override {}

private:
    SetupMode mode_;
    int progress_ = 0;
};

}  // namespace setup

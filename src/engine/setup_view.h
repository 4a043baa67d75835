#pragma once
// The window operations the engine calls. The main window implements them; the
// engine's tests record them.
#include <string>

#include "run_ending.h"

namespace setup {

enum class SetupMode { Neither, Install, Uninstall };

class SetupView {
public:
    virtual ~SetupView() = default;

    virtual void setBannerText(const std::string& text) = 0;
    virtual void setPathText(const std::string& text) = 0;
    virtual void setPathLabel(const std::string& text) = 0;
    // The path box stays enabled once enabled.
    virtual void enablePathBox() = 0;
    // The bar's range is 0 to 100; it clamps what it is given.
    virtual int progress() = 0;
    virtual void setProgress(int position) = 0;
    // Handles every event waiting in the window's queue, then returns.
    virtual void processPendingEvents() = 0;
    virtual void showFinishedPage() = 0;
    // A modal message box with the text and an OK button.
    virtual void showMessage(const std::string& text) = 0;
    virtual void beep() = 0;
    // Whether the mode option is shown checked (Neither: false). Clicks keep
    // the two options from being checked together, but a check set from
    // outside the window can make both checked.
    virtual bool isChecked(SetupMode option) = 0;
    // The one mode the finish action acts on: Install when checked, else
    // Uninstall when checked, else Neither.
    SetupMode selectedMode() {
        if (isChecked(SetupMode::Install)) return SetupMode::Install;
        if (isChecked(SetupMode::Uninstall)) return SetupMode::Uninstall;
        return SetupMode::Neither;
    }

    // Closes the main window, which ends the program once the running handler
    // has returned.
    virtual void closeWindow() = 0;
    // Asks the application to end (after the removal script has been started).
    virtual void terminateApplication() = 0;

    // How the procedures run through this view ended (the exit code). A view
    // that passes the calls on to another passes this on too.
    virtual RunEnding& ending() { return ending_; }

private:
    RunEnding ending_;
};

}  // namespace setup

// The event handlers and the barrier they run behind. The window only routes
// clicks: what each one does is the engine's.
#include "main_window.h"

#include "control_ids.h"
#include "message_boxes.h"
#include "procedures.h"

namespace setup {

void MainWindow::runHandler(void (MainWindow::*handler)()) {
    ++runningHandlers_;
    try {
        (this->*handler)();
    } catch (...) {
        win::reportCurrentException(hwnd_);
    }
    --runningHandlers_;
    if (runningHandlers_ == 0 && closeRequested_ && hwnd_) DestroyWindow(hwnd_);
}

void MainWindow::loadSettingsOnCreation() { loadSettings(settings_, *this, platform_); }

void MainWindow::start() { setup::start(settings_, *this, platform_); }

void MainWindow::exit() { closeWindow(); }

void MainWindow::runFinishAction() { finishAction(settings_, *this, platform_); }

void MainWindow::closeOnly() { setup::closeOnly(*this); }

void MainWindow::onControlClicked(int id) {
    switch (id) {
        case ids::kStartPicture:
        case ids::kStartCaption:
            // A second Start while a procedure runs is not taken.
            if (runningHandlers_ == 0) runHandler(&MainWindow::start);
            break;
        case ids::kExitPicture:
        case ids::kExitCaption:
            runHandler(&MainWindow::exit);
            break;
        case ids::kOkCaption:
            runHandler(&MainWindow::runFinishAction);
            break;
        case ids::kOkPicture:
            runHandler(&MainWindow::closeOnly);
            break;
        default:
            break;  // the options report their clicks too; nothing hangs on them
    }
}

}  // namespace setup

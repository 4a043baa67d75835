// The event handlers and the barrier they run behind.
#include "main_window.h"

#include "control_ids.h"
#include "message_boxes.h"
#include "procedures.h"

namespace setup {

void TForm1::runHandler(void (TForm1::*handler)()) {
    ++runningHandlers_;
    try {
        (this->*handler)();
    } catch (...) {
        win::reportCurrentException(hwnd_);
    }
    --runningHandlers_;
    if (runningHandlers_ == 0 && closeRequested_ && hwnd_) DestroyWindow(hwnd_);
}

void TForm1::FormCreate() { loadSettings(settings_, *this, platform_); }

void TForm1::OKClick() {
    if (RadioButton1.checked()) install(settings_, *this, platform_);
    if (RadioButton2.checked()) uninstall(settings_, *this, platform_);
}

void TForm1::StartLabClick() { OKClick(); }

void TForm1::CancelClick() { closeWindow(); }

void TForm1::CancelLabClick() { closeWindow(); }

void TForm1::FinishLabClick() { finishAction(settings_, *this, platform_); }

void TForm1::FinishClick() { closeOnly(*this); }

void TForm1::onCommand(int id) {
    // A second Start while a procedure runs is not taken.
    const bool running = runningHandlers_ > 0;
    switch (id) {
        case ids::kOk:
            if (!running) runHandler(&TForm1::OKClick);
            break;
        case ids::kStartLab:
            if (!running) runHandler(&TForm1::StartLabClick);
            break;
        case ids::kCancel:
            runHandler(&TForm1::CancelClick);
            break;
        case ids::kCancelLab:
            runHandler(&TForm1::CancelLabClick);
            break;
        case ids::kFinishLab:
            runHandler(&TForm1::FinishLabClick);
            break;
        case ids::kFinish:
            runHandler(&TForm1::FinishClick);
            break;
        default:
            break;  // the options report their clicks too; nothing hangs on them
    }
}

}  // namespace setup

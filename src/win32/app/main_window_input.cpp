// How messages reach the window: the message loop and the bounded passes a
// running procedure makes, the input dropped while it runs, the keys the
// window moves the focus with, and the error barrier every handler runs behind.
#include "main_window.h"

#include "control_ids.h"
#include "message_boxes.h"
#include "message_loop.h"
#include "message_params.h"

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

void MainWindow::deliver(const MSG& message) {
    if (ignoredWhileRunning(message) || handleDialogKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int MainWindow::runMessageLoop() {
    return win::runMessageLoop([this](const MSG& message) { deliver(message); });
}

void MainWindow::processPendingEvents() {
    win::handleWaitingMessages([this](const MSG& message) { deliver(message); });
}

// While a procedure runs and pumps events, Start and the options must not act:
// their clicks and Space keys are dropped before they reach them.
bool MainWindow::ignoredWhileRunning(const MSG& message) const {
    if (runningHandlers_ == 0) return false;
    const bool click = message.message >= WM_LBUTTONDOWN && message.message <= WM_MOUSELAST;
    const bool space = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.wParam == VK_SPACE;
    if (message.hwnd == installOption_.hwnd() || message.hwnd == uninstallOption_.hwnd()) return click || space;
    if (message.hwnd != hwnd_ || !click) return false;
    const int part = clickedPartOf(message);
    return part == ids::kStartPicture || part == ids::kStartCaption;
}

int MainWindow::clickedPartOf(const MSG& message) const {
    return drawnParts_.clickablePartAt(win::mousePoint(message.lParam));
}

bool MainWindow::handleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !hwnd_) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const HWND focus = GetFocus();
    const HWND from = focus && IsChild(hwnd_, focus) ? focus : nullptr;
    const HWND next = GetNextDlgTabItem(hwnd_, from, GetKeyState(VK_SHIFT) < 0);
    if (next) SetFocus(next);
    return true;
}

}  // namespace setup

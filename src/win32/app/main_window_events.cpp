// The event handlers and the clicks that run them. The window only routes
// clicks: what each one does is the engine's.
#include "main_window.h"

#include "control_ids.h"
#include "procedures.h"

namespace setup {

void MainWindow::loadSettingsOnCreation() { session_.load(settings_, *this); }

void MainWindow::runCheckedProcedures() { session_.start(settings_, *this); }

void MainWindow::runFinishAction() { session_.finish(settings_, *this); }

void MainWindow::closeOnly() { setup::closeOnly(*this); }

void MainWindow::onCommand(const win::Command& command) {
    // Only clicks act: the path box's notices and the IDOK/IDCANCEL the
    // system sends on its own do not. A click on a drawn part comes as its id
    // (from a screen reader's default action, say).
    if (command.code != BN_CLICKED) return;
    if (command.control && command.control == installOption_.hwnd())
        return keepOneOptionChecked(installOption_, uninstallOption_);
    if (command.control && command.control == uninstallOption_.hwnd())
        return keepOneOptionChecked(uninstallOption_, installOption_);
    onPartClicked(command.id);
}

void MainWindow::keepOneOptionChecked(const win::OptionCheckBox& clicked, win::OptionCheckBox& other) {
    // The clicked one may have been cleared, so that none is checked; both never are.
    if (clicked.checked()) other.setChecked(false);
}

void MainWindow::onPartClicked(int part) {
    // Whatever route a click took (the mouse, a WM_COMMAND another program
    // posted, a screen reader's default action that waited in the queue), only
    // a part shown on the page it reaches acts: Start's command must not run
    // a procedure again on the finished page, nor OK's start a half-installed
    // program while the files are copied.
    if (!drawnParts_.shown(part)) return;
    struct ClickRoute {
        int part;
        void (MainWindow::*handler)();
    };
    static constexpr ClickRoute kRoutes[] = {
        {ids::kStartPicture, &MainWindow::onStartClicked}, {ids::kStartCaption, &MainWindow::onStartClicked},
        {ids::kExitPicture, &MainWindow::onCloseClicked},  {ids::kExitCaption, &MainWindow::onCloseClicked},
        {ids::kOkPicture, &MainWindow::onCloseClicked},    {ids::kOkCaption, &MainWindow::onOkClicked},
    };
    for (const ClickRoute& route : kRoutes)
        if (route.part == part) return (this->*route.handler)();
}

void MainWindow::onMouseButton(UINT message, POINT point) {
    if (message == WM_LBUTTONDOWN) return click_.press(hwnd_, drawnParts_.clickablePartAt(point));
    const int pressed = click_.release(hwnd_);
    const RECT place = drawnParts_.place(pressed);
    if (pressed && drawnParts_.shown(pressed) && PtInRect(&place, point)) onPartClicked(pressed);
}

bool MainWindow::showCursor(LPARAM lParam) {
    // The hand over the pictures and captions that take clicks.
    if (LOWORD(lParam) != HTCLIENT) return false;
    POINT point{};
    if (!GetCursorPos(&point) || !ScreenToClient(hwnd_, &point) || !drawnParts_.clickablePartAt(point)) return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return true;
}

void MainWindow::onStartClicked() {
    // A second Start while a procedure runs is not taken.
    if (runningHandlers_ == 0) runHandler(&MainWindow::runCheckedProcedures);
}

void MainWindow::onCloseClicked() { runHandler(&MainWindow::closeOnly); }

void MainWindow::onOkClicked() {
    // The finish action belongs to a procedure that has ended.
    if (runningHandlers_ == 0) runHandler(&MainWindow::runFinishAction);
}

}  // namespace setup

// The window operations the engine calls, mapped onto the controls.
#include "main_window.h"

#include "control_ids.h"
#include "entry_rules.h"
#include "message_boxes.h"

namespace setup {

void MainWindow::setBannerText(const std::string& text) { setPartText(ids::kBanner, text); }

void MainWindow::setPathText(const std::string& text) {
    // The box keeps its own copy; no name longer than a Windows path is ever
    // copied, so no more of one is shown.
    pathBox_.setText(text.substr(0, kLongestWindowsPath));
}

void MainWindow::setPathLabel(const std::string& text) { setPartText(ids::kPathCaption, text); }

void MainWindow::setPartText(int part, const std::string& text) {
    const win::WindowDC measure(hwnd_);
    redrawArea(drawnParts_.setText(part, text, measure.get()));
}

void MainWindow::enablePathBox() { pathBox_.enable(); }

int MainWindow::progress() { return drawnParts_.progress(); }

void MainWindow::setProgress(int position) { redrawArea(drawnParts_.setProgress(position)); }

void MainWindow::showFinishedPage() {
    showPage(win::kFinishedPage);
    const HWND focus = GetFocus();
    EnableWindow(installOption_.hwnd(), FALSE);
    EnableWindow(uninstallOption_.hwnd(), FALSE);
    // A disabled option loses the focus; the window keeps it for the keyboard.
    if (focus == installOption_.hwnd() || focus == uninstallOption_.hwnd()) SetFocus(hwnd_);
}

void MainWindow::showMessage(const std::string& text) { win::showPlainMessage(hwnd_, text); }

void MainWindow::beep() { MessageBeep(MB_OK); }

bool MainWindow::isChecked(SetupMode option) {
    switch (option) {
        case SetupMode::Install:
            return installOption_.checked();
        case SetupMode::Uninstall:
            return uninstallOption_.checked();
        case SetupMode::Neither:
            break;
    }
    return false;
}

void MainWindow::closeWindow() {
    closeRequested_ = true;
    if (runningHandlers_ == 0 && hwnd_) DestroyWindow(hwnd_);
}

void MainWindow::terminateApplication() { PostQuitMessage(0); }

}  // namespace setup

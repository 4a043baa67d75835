// The window operations the engine calls, mapped onto the controls.
#include "main_window.h"

#include "entry_rules.h"
#include "look.h"
#include "message_boxes.h"

namespace setup {

// While a procedure runs and pumps events, Start and the options must not act:
// their clicks and Space keys are dropped before they reach them.
bool TForm1::ignoredWhileRunning(const MSG& message) const {
    if (runningHandlers_ == 0) return false;
    const bool startOrOption = message.hwnd == OK.hwnd() || message.hwnd == StartLab.hwnd() ||
                               message.hwnd == RadioButton1.hwnd() || message.hwnd == RadioButton2.hwnd();
    if (!startOrOption) return false;
    const bool click = message.message >= WM_LBUTTONDOWN && message.message <= WM_MOUSELAST;
    const bool space = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.wParam == VK_SPACE;
    return click || space;
}

void TForm1::setBannerText(const std::string& text) { SetWindowTextA(Title.hwnd(), text.c_str()); }

std::string TForm1::pathText() { return win::windowText(Path); }

void TForm1::setPathText(const std::string& text) {
    // The box keeps its own copy; no name longer than a Windows path is ever
    // copied, so no more of one is shown.
    SetWindowTextA(Path, text.substr(0, kLongestWindowsPath).c_str());
}

void TForm1::setPathLabel(const std::string& text) { SetWindowTextA(PathLabel.hwnd(), text.c_str()); }

void TForm1::enablePathBox() { EnableWindow(Path, TRUE); }

int TForm1::progress() { return ProgressBar1.position(); }

void TForm1::setProgress(int position) { ProgressBar1.setPosition(position); }

void TForm1::processPendingEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The end was asked for: leave it for the main loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (ignoredWhileRunning(message) || handleDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TForm1::showFinishedPage() {
    ShowWindow(OK.hwnd(), SW_HIDE);
    ShowWindow(StartLab.hwnd(), SW_HIDE);
    ShowWindow(Cancel.hwnd(), SW_HIDE);
    ShowWindow(CancelLab.hwnd(), SW_HIDE);
    ShowWindow(Finish.hwnd(), SW_SHOW);
    ShowWindow(FinishLab.hwnd(), SW_SHOW);
    const HWND focus = GetFocus();
    EnableWindow(RadioButton1.hwnd(), FALSE);
    EnableWindow(RadioButton2.hwnd(), FALSE);
    // A disabled option loses the focus; the window keeps it for the keyboard.
    if (focus == RadioButton1.hwnd() || focus == RadioButton2.hwnd()) SetFocus(hwnd_);
}

void TForm1::showMessage(const std::string& text) { win::showPlainMessage(hwnd_, text); }

void TForm1::beep() { MessageBeep(MB_OK); }

SetupMode TForm1::selectedMode() {
    if (RadioButton1.checked()) return SetupMode::Install;
    if (RadioButton2.checked()) return SetupMode::Uninstall;
    return SetupMode::Neither;
}

void TForm1::closeWindow() {
    closeRequested_ = true;
    if (runningHandlers_ == 0 && hwnd_) DestroyWindow(hwnd_);
}

void TForm1::terminateApplication() { PostQuitMessage(0); }

}  // namespace setup

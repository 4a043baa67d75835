// What the window tells a screen reader: the parts a user sees, with their
// roles, names, states and places, and the clicks their default actions are.
#include <string>

#include "control_ids.h"
#include "look.h"
#include "main_window.h"
#include "window_accessible.h"

namespace setup {
namespace {

RECT screenRect(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

long visibility(HWND window) {
    long state = 0;
    if (!IsWindowVisible(window)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window)) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

long focusState(HWND window) {
    long state = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

// The parts in the order a reader reads them; child id = index + 1.
enum Part : long { kBannerPart = 1, kStartPart, kExitPart, kOkPart, kPathCaptionPart, kPathBoxPart, kProgressPart,
                   kInstallPart, kUninstallPart, kPartCount = kUninstallPart };

}  // namespace

long MainWindow::partCount() const { return kPartCount; }

HWND MainWindow::window() const { return hwnd_; }

const win::PictureButton* MainWindow::buttonPart(long child) const {
    switch (child) {
        case kStartPart:
            return &startButton_;
        case kExitPart:
            return &exitButton_;
        case kOkPart:
            return &okButton_;
        default:
            return nullptr;
    }
}

win::AccessiblePart MainWindow::part(long child) const {
    win::AccessiblePart part;
    if (const win::PictureButton* button = buttonPart(child)) {
        // One push button: named by its caption, placed where its picture is.
        part.role = ROLE_SYSTEM_PUSHBUTTON;
        part.name = win::windowText(button->caption.hwnd());
        part.state = visibility(button->picture.hwnd());
        part.screen = screenRect(button->picture.hwnd());
        part.defaultAction = "Press";
        return part;
    }
    HWND control = nullptr;
    switch (child) {
        case kBannerPart:
            control = banner_.hwnd();
            part.role = ROLE_SYSTEM_STATICTEXT;
            part.name = win::windowText(control);
            break;
        case kPathCaptionPart:
            control = pathCaption_.hwnd();
            part.role = ROLE_SYSTEM_STATICTEXT;
            part.name = win::windowText(control);
            break;
        case kPathBoxPart:
            control = pathBox_.hwnd();
            part.role = ROLE_SYSTEM_TEXT;
            part.name = win::windowText(pathCaption_.hwnd());
            part.value = pathBox_.text();
            part.state = focusState(control);
            break;
        case kProgressPart: {
            control = progressBar_.hwnd();
            part.role = ROLE_SYSTEM_PROGRESSBAR;
            part.value = std::to_string(progressBar_.position());
            break;
        }
        case kInstallPart:
        case kUninstallPart: {
            const win::GlyphCheckBox& option = child == kInstallPart ? installOption_ : uninstallOption_;
            control = option.hwnd();
            part.role = ROLE_SYSTEM_CHECKBUTTON;
            part.name = win::windowText(control);
            part.state = focusState(control) | (option.checked() ? STATE_SYSTEM_CHECKED : 0);
            break;
        }
        default:
            return part;
    }
    part.state |= visibility(control);
    part.screen = screenRect(control);
    return part;
}

bool MainWindow::doDefaultAction(long child) {
    const win::PictureButton* button = buttonPart(child);
    if (!button || !IsWindowVisible(button->picture.hwnd())) return false;
    // Posted as the caption's click: it takes the same route, with the same
    // rules while a procedure runs, and the reader is not held meanwhile.
    const HWND caption = button->caption.hwnd();
    return PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(caption), BN_CLICKED),
                        reinterpret_cast<LPARAM>(caption)) != FALSE;
}

LRESULT MainWindow::answerGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return defaultHandling(WM_GETOBJECT, wParam, lParam);
    if (!accessible_) accessible_ = win::makeWindowAccessible(*this);
    if (const LRESULT answer = win::answerGetObject(accessible_.get(), wParam)) return answer;
    return defaultHandling(WM_GETOBJECT, wParam, lParam);
}

}  // namespace setup

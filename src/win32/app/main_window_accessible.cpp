// What the window tells a screen reader, or any outside tool: the parts a user
// sees, with their roles, names, states and places, and the clicks their
// default actions are.
#include <string>

#include "control_ids.h"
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

// The caption that names a push button and whose click its default action is.
int captionOf(int picture) {
    switch (picture) {
        case ids::kStartPicture:
            return ids::kStartCaption;
        case ids::kExitPicture:
            return ids::kExitCaption;
        default:
            return ids::kOkCaption;
    }
}

}  // namespace

long MainWindow::partCount() const { return kPartCount; }

HWND MainWindow::window() const { return hwnd_; }

int MainWindow::buttonPicture(long child) const {
    switch (child) {
        case kStartPart:
            return ids::kStartPicture;
        case kExitPart:
            return ids::kExitPicture;
        case kOkPart:
            return ids::kOkPicture;
        default:
            return 0;
    }
}

RECT MainWindow::screenPlace(int drawnPart) const {
    RECT place = drawnParts_.place(drawnPart);
    MapWindowPoints(hwnd_, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

win::AccessiblePart MainWindow::part(long child) const {
    win::AccessiblePart part;
    int drawn = 0;
    if (const int picture = buttonPicture(child)) {
        // One push button: named by its caption, placed where its picture is.
        drawn = picture;
        part.role = ROLE_SYSTEM_PUSHBUTTON;
        part.name = drawnParts_.text(captionOf(picture));
        part.defaultAction = "Press";
    } else if (child == kBannerPart || child == kPathCaptionPart) {
        drawn = child == kBannerPart ? ids::kBanner : ids::kPathCaption;
        part.role = ROLE_SYSTEM_STATICTEXT;
        part.name = drawnParts_.text(drawn);
    } else if (child == kProgressPart) {
        drawn = ids::kProgressBar;
        part.role = ROLE_SYSTEM_PROGRESSBAR;
        part.value = std::to_string(drawnParts_.progress());
    }
    if (drawn) {
        if (!drawnParts_.shown(drawn)) part.state |= STATE_SYSTEM_INVISIBLE;
        part.screen = screenPlace(drawn);
        return part;
    }
    HWND control = nullptr;
    switch (child) {
        case kPathBoxPart:
            control = pathBox_.hwnd();
            part.role = ROLE_SYSTEM_TEXT;
            part.name = drawnParts_.text(ids::kPathCaption);
            part.value = pathBox_.text();
            part.state = focusState(control);
            break;
        case kInstallPart:
        case kUninstallPart: {
            const win::OptionCheckBox& option = child == kInstallPart ? installOption_ : uninstallOption_;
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
    const int picture = buttonPicture(child);
    if (!picture || !drawnParts_.shown(picture)) return false;
    // Posted as the caption's click: it takes the same route, with the same
    // rules while a procedure runs, and the reader is not held meanwhile.
    return PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(captionOf(picture), BN_CLICKED), 0) != FALSE;
}

LRESULT MainWindow::answerGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return defaultHandling(WM_GETOBJECT, wParam, lParam);
    if (!accessible_) accessible_ = win::makeWindowAccessible(*this);
    if (const LRESULT answer = win::answerGetObject(accessible_.get(), wParam)) return answer;
    return defaultHandling(WM_GETOBJECT, wParam, lParam);
}

}  // namespace setup

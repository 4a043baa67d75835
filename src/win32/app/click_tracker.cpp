/*
 * Turns a window's mouse messages into clicks: the press sets a flag and captures the mouse, and
 * the release counts only if that flag still stands and the point is inside the client area.
 */
#include "click_tracker.h"

#include "message_params.h"

namespace setup::win {

bool ClickTracker::handle(HWND window, UINT message, LPARAM lParam, bool& clicked) {
    clicked = false;
    switch (message) {
        case WM_LBUTTONDOWN:
            pressed_ = true;
            SetCapture(window);
            return true;
        case WM_LBUTTONUP: {
            const bool wasPressed = pressed_;
            // Taken before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears the
            // flag again.
            pressed_ = false;
            if (GetCapture() == window) ReleaseCapture();
            RECT client{};
            GetClientRect(window, &client);
            clicked = wasPressed && PtInRect(&client, mousePoint(lParam));
            return true;
        }
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return true;
        default:
            return false;
    }
}

bool showHandCursor(UINT message, LRESULT& result) {
    if (message != WM_SETCURSOR) return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    result = TRUE;
    return true;
}

}  // namespace setup::win

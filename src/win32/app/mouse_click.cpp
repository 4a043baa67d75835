/*
 * Turns a press and release of the left button inside one window into a BN_CLICKED sent to its
 * parent, with the mouse captured in between.
 */
#include "mouse_click.h"

namespace setup::win {

bool MouseClick::handle(HWND window, UINT message, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorA(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            SetCapture(window);
            result = 0;
            return true;
        case WM_LBUTTONUP: {
            // Copied first, because ReleaseCapture sends WM_CAPTURECHANGED at once, which clears
            // pressed_.
            const bool wasPressed = pressed_;
            pressed_ = false;
            if (GetCapture() == window) ReleaseCapture();
            RECT client{};
            GetClientRect(window, &client);
            // Signed, since a captured mouse may be left of the window: 65533 becomes -3, outside
            // the client area, so no click.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (wasPressed && PtInRect(&client, at)) {
                const int id = GetDlgCtrlID(window);
                SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(window));
            }
            result = 0;
            return true;
        }
        case WM_CAPTURECHANGED:
            pressed_ = false;
            result = 0;
            return true;
        default:
            // Here result is left untouched.
            return false;
    }
}

}  // namespace setup::win

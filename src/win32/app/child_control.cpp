/*
 * Applies place, visibility and font to whatever window handle() returns, asking the system for
 * the current state before moving or showing it.
 */
#include "child_control.h"

namespace setup::win {

void ChildControl::place(HWND parent, const RECT& bounds) const {
    RECT current{};
    GetWindowRect(handle(), &current);
    // GetWindowRect answers in screen coordinates, so they are turned into the parent's before the
    // comparison; the RECT is passed as two points.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&current), 2);
    if (!EqualRect(&bounds, &current))
        SetWindowPos(handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildControl::show(bool shown) const {
    // Only a change is asked for.
    if ((IsWindowVisible(handle()) != FALSE) != shown) ShowWindow(handle(), shown ? SW_SHOW : SW_HIDE);
}

void ChildControl::setFont(HFONT font) const {
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace setup::win

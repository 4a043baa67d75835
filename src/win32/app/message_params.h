#pragma once
// The message parameters the window and its controls read, decoded in one
// place: each helper names what the parameter carries for that message.
#include <windows.h>

namespace setup::win {

// WM_LBUTTONDOWN, WM_LBUTTONUP: where the mouse is, in client coordinates
// (signed: a captured mouse may lie left of or above the control).
inline POINT mousePoint(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// WM_COMMAND: which control sent it (none for a menu or an accelerator, and
// for the IDOK/IDCANCEL the system sends on its own), and what it tells: a
// button's BN_CLICKED, an edit box's EN_CHANGE, EN_SETFOCUS ...
struct Command {
    int id;
    UINT code;
    HWND control;
};
inline Command decodeCommand(WPARAM wParam, LPARAM lParam) {
    return Command{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)};
}

// WM_CTLCOLOR...: the control's device context and the control.
// WM_ERASEBKGND, WM_PRINTCLIENT: the device context to draw into.
inline HDC messageDC(WPARAM wParam) { return reinterpret_cast<HDC>(wParam); }
inline HWND colourControl(LPARAM lParam) { return reinterpret_cast<HWND>(lParam); }

// WM_ACTIVATE: true when the window is being deactivated.
inline bool isDeactivation(WPARAM wParam) { return LOWORD(wParam) == WA_INACTIVE; }

// WM_DPICHANGED: the new DPI (the same both ways) and the system's rectangle
// for the window at it, in screen coordinates.
inline UINT newDpi(WPARAM wParam) { return LOWORD(wParam); }
inline RECT suggestedWindowRect(LPARAM lParam) { return *reinterpret_cast<const RECT*>(lParam); }

// WM_SYSCOMMAND: the command, without the bits the system uses itself.
inline UINT systemCommand(WPARAM wParam) { return static_cast<UINT>(wParam & 0xFFF0); }

// Tells the control's parent that it was clicked, the way a standard button
// does: WM_COMMAND with the control's id and BN_CLICKED.
inline void notifyParentOfClick(HWND control) {
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace setup::win

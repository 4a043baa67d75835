/*
 * Wraps a system EDIT control: make creates it, text and setText go straight to the window's own
 * text with no copy kept here, and colours supplies the paint colours when the parent is asked for
 * them.
 */
#include "path_box.h"

#include "paint_tools.h"
#include "window_base.h"

namespace setup::win {

HWND PathBox::make(HWND parent, const ControlPlace& row, const RECT& bounds) {
    const DWORD shown = (row.pages & kReadyPage) ? WS_VISIBLE : 0;
    // ES_AUTOHSCROLL lets the text run past the box's width instead of stopping at its edge.
    hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | shown | WS_CLIPSIBLINGS | WS_DISABLED | ES_AUTOHSCROLL,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), GetModuleHandleA(nullptr), nullptr);
    return hwnd_;
}

std::string PathBox::text() const { return windowText(hwnd_); }

void PathBox::setText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }

void PathBox::enable() { EnableWindow(hwnd_, TRUE); }

LRESULT PathBox::colours(HDC dc) const {
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    // If the window colour equals the key, it moves one step in blue, say from 255 to 254, and
    // stays solid.
    const COLORREF background = avoidKey(GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, background);
    // The brush fills the box and the background colour lies behind the letters, so both must be
    // the same. The brush stays with the shared cache; the caller must not delete it.
    return reinterpret_cast<LRESULT>(solidBrush(background));
}

}  // namespace setup::win

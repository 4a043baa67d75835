#include "path_box.h"

#include "look.h"

namespace setup::win {

HWND PathBox::create(HWND parent, int id, const RECT& bounds, HFONT font) {
    hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DISABLED | ES_AUTOHSCROLL, bounds.left,
                            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (hwnd_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd_;
}

std::string PathBox::text() const { return windowText(hwnd_); }

void PathBox::setText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }

void PathBox::enable() { EnableWindow(hwnd_, TRUE); }

LRESULT PathBox::colours(HDC dc) const {
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const COLORREF background = avoidKey(GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(solidBrush(background));
}

}  // namespace setup::win

#include "look.h"

#include <string>
#include <vector>

namespace setup::win {

COLORREF keyColour() { return GetSysColor(COLOR_BTNFACE); }

COLORREF avoidKey(COLORREF colour) {
    if (colour != keyColour()) return colour;
    const BYTE blue = GetBValue(colour);
    return RGB(GetRValue(colour), GetGValue(colour), blue == 0 ? 1 : blue - 1);
}

Font makeFont(const char* face, int pixelHeight, bool bold) {
    return Font(CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, face));
}

void paintWhatLiesBeneath(HWND child, HDC dc) {
    const HWND parent = GetParent(child);
    RECT own{};
    GetWindowRect(child, &own);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&own), 2);
    const RECT whole{0, 0, own.right - own.left, own.bottom - own.top};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));

    // Bottom of the stacking order first, up to the child itself.
    for (HWND sibling = GetWindow(child, GW_HWNDLAST); sibling && sibling != child;
         sibling = GetWindow(sibling, GW_HWNDPREV)) {
        if (!IsWindowVisible(sibling)) continue;
        RECT place{};
        GetWindowRect(sibling, &place);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        RECT overlap{};
        if (!IntersectRect(&overlap, &place, &own)) continue;
        // WM_PRINTCLIENT draws the client area at the DC's origin.
        POINT clientOrigin{0, 0};
        ClientToScreen(sibling, &clientOrigin);
        ScreenToClient(parent, &clientOrigin);
        POINT oldOrigin{};
        OffsetViewportOrgEx(dc, clientOrigin.x - own.left, clientOrigin.y - own.top, &oldOrigin);
        SendMessageA(sibling, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    }
}

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

}  // namespace setup::win

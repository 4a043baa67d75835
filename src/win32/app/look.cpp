#include "look.h"

#include <string>
#include <utility>
#include <vector>

namespace setup::win {
namespace {

// The few colours the window paints with, each with its brush. Never
// destroyed: the main window forgets the brushes while it is torn down, and a
// static destructor would run in the runtime's exit, after the window system
// has gone.
std::vector<std::pair<COLORREF, Brush>>& brushes() {
    static auto* made = new std::vector<std::pair<COLORREF, Brush>>();
    return *made;
}

}  // namespace

COLORREF keyColour() { return GetSysColor(COLOR_BTNFACE); }

void fillWithKey(HDC dc, const RECT& area) { FillRect(dc, &area, solidBrush(keyColour())); }

COLORREF avoidKey(COLORREF colour) {
    if (colour != keyColour()) return colour;
    const BYTE blue = GetBValue(colour);
    return RGB(GetRValue(colour), GetGValue(colour), blue == 0 ? 1 : blue - 1);
}

HBRUSH solidBrush(COLORREF colour) {
    for (const auto& [made, brush] : brushes())
        if (made == colour) return brush.get();
    brushes().emplace_back(colour, Brush(CreateSolidBrush(colour)));
    return brushes().back().second.get();
}

void forgetSolidBrushes() { brushes().clear(); }

Font makeFont(const char* face, int pixelHeight, bool bold) {
    return Font(CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, face));
}

void paintWhatLiesBeneath(HWND child, HDC canvas) {
    const HWND parent = GetParent(child);
    RECT own{};
    GetWindowRect(child, &own);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&own), 2);
    fillWithKey(canvas, RECT{0, 0, own.right - own.left, own.bottom - own.top});

    // Bottom of the stacking order first, up to the child itself.
    for (HWND sibling = GetWindow(child, GW_HWNDLAST); sibling && sibling != child;
         sibling = GetWindow(sibling, GW_HWNDPREV)) {
        if (!IsWindowVisible(sibling)) continue;
        RECT place{};
        GetWindowRect(sibling, &place);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        RECT overlap{};
        if (!IntersectRect(&overlap, &place, &own)) continue;
        // The sibling draws its client area at the DC's origin.
        POINT clientOrigin{0, 0};
        ClientToScreen(sibling, &clientOrigin);
        ScreenToClient(parent, &clientOrigin);
        POINT oldOrigin{};
        OffsetViewportOrgEx(canvas, clientOrigin.x - own.left, clientOrigin.y - own.top, &oldOrigin);
        // Our own controls draw over what is there already; any other control
        // prints itself whole.
        if (!SendMessageA(sibling, kPaintOverMessage, reinterpret_cast<WPARAM>(canvas), 0))
            SendMessageA(sibling, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
        SetViewportOrgEx(canvas, oldOrigin.x, oldOrigin.y, nullptr);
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

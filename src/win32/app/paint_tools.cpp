#include "paint_tools.h"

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

}  // namespace setup::win

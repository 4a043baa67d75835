/*
 * Draws one text four times at different offsets to make it look raised. The canvas already holds
 * what lies beneath the label, so nothing is filled here.
 */
#include "label_3d.h"

#include <string>

#include "look.h"

namespace setup::win {
namespace {

constexpr const char* kClassName = "TdxfLabel";

struct Pass {
    int offset;
    COLORREF colour;
};

}  // namespace

HWND Label3D::create(HWND parent, int id, const char* text, const RECT& bounds) {
    return createControl(kClassName, parent, id, text, bounds, WS_VISIBLE);
}

void Label3D::paint(DibSurface& canvas) {
    const std::string text = windowText(hwnd_);
    Selection selectedFont(canvas.dc(), font());
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The order matters: later passes cover earlier ones, so the text colour comes last and stays
    // on top.
    const Pass passes[] = {
        {4, colour::gray},
        {0, GetSysColor(COLOR_3DHIGHLIGHT)},
        {2, GetSysColor(COLOR_3DSHADOW)},
        {1, textColour_},
    };
    const UINT scale = dpi();
    for (const Pass& pass : passes) {
        const int offset = scaled(pass.offset, scale);
        // Shifting all four edges keeps the area's size, so the centred text moves by exactly the
        // offset: on a 200 x 40 canvas, an offset of 4 gives 4 to 204 and 4 to 44.
        RECT area{offset, offset, canvas.width() + offset, canvas.height() + offset};
        SetTextColor(canvas.dc(), avoidKey(pass.colour));
        DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &area,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
}

}  // namespace setup::win

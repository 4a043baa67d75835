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
    registerWindowClass({kClassName, &Label3D::procedure});
    return createChildWindow(kClassName, text, WS_VISIBLE, bounds, parent, id, this);
}

void Label3D::paint(DibSurface& canvas) {
    const std::string text = windowText(hwnd_);
    Selection font(canvas.dc(), font_);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const Pass passes[] = {
        {4, colour::gray},
        {0, GetSysColor(COLOR_3DHIGHLIGHT)},
        {2, GetSysColor(COLOR_3DSHADOW)},
        {1, textColour_},
    };
    for (const Pass& pass : passes) {
        RECT area{pass.offset, pass.offset, canvas.width() + pass.offset, canvas.height() + pass.offset};
        SetTextColor(canvas.dc(), avoidKey(pass.colour));
        DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &area,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
}

LRESULT Label3D::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handlePaintMessage(hwnd_, message, wParam, result, buffer_, Backdrop::WhatIsBeneath,
                           [this](DibSurface& canvas) { paint(canvas); }))
        return result;
    switch (message) {
        case WM_SETTEXT:
            result = defaultHandling(message, wParam, lParam);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return result;
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // the banner reacts to nothing
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup::win

#pragma once
// A one-line text label. A transparent label draws over whatever lies beneath
// it (the caption labels on the picture buttons); an opaque one fills its
// background first. An auto-sized label fits its size to its text whenever the
// text changes, keeping its top-left corner.
#include <windows.h>

#include "gdi.h"
#include "owner_drawn_control.h"

namespace setup::win {

struct TextLabelStyle {
    COLORREF textColour = 0;
    bool transparent = true;
    COLORREF background = 0;  // opaque labels only; read at paint time when useKeyColour
    bool useKeyColour = false;
    bool centred = false;
    bool autoSize = false;
    bool clickable = false;
};

class TextLabel : public OwnerDrawnControl<TextLabel> {
public:
    explicit TextLabel(const TextLabelStyle& style)
        : OwnerDrawnControl(style.clickable ? MouseUse::Button : MouseUse::None), style_(style) {}

    HWND create(HWND parent, int id, const char* text, const RECT& bounds, bool visible);

private:
    friend class OwnerDrawnControl<TextLabel>;
    Backdrop backdrop() const { return style_.transparent ? Backdrop::WhatIsBeneath : Backdrop::Own; }
    void paint(DibSurface& canvas);
    void onContentChanged();
    void fitToText();

    TextLabelStyle style_;
};

}  // namespace setup::win

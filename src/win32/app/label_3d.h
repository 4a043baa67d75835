#pragma once
// The banner: a transparent label whose text is drawn raised, in four passes
// (a grey copy 4 pixels right and down, then the 3D highlight colour at its
// place, the 3D shadow colour 2 pixels right and down, and the text colour 1
// pixel right and down; pixels at 96 DPI, scaled with the window), centred
// both ways.
#include <windows.h>

#include "gdi.h"
#include "owner_drawn_control.h"

namespace setup::win {

// The banner reacts to nothing: the mouse goes through it.
class Label3D : public OwnerDrawnControl<Label3D> {
public:
    explicit Label3D(COLORREF textColour) : OwnerDrawnControl(MouseUse::None), textColour_(textColour) {}

    HWND create(HWND parent, int id, const char* text, const RECT& bounds);

private:
    friend class OwnerDrawnControl<Label3D>;
    Backdrop backdrop() const { return Backdrop::WhatIsBeneath; }
    void paint(DibSurface& canvas);

    COLORREF textColour_;
};

}  // namespace setup::win

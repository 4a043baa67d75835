#pragma once
// The banner: a transparent label whose text is drawn raised, in four passes
// (a grey copy 4 pixels right and down, then the 3D highlight colour at its
// place, the 3D shadow colour 2 pixels right and down, and the text colour 1
// pixel right and down), centred both ways.
#include <windows.h>

#include "gdi.h"
#include "look.h"
#include "window_base.h"

namespace setup::win {

class Label3D : public WindowBase<Label3D> {
public:
    Label3D(HFONT font, COLORREF textColour) : font_(font), textColour_(textColour) {}

    HWND create(HWND parent, int id, const char* text, const RECT& bounds);

private:
    friend class WindowBase<Label3D>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(DibSurface& canvas);

    HFONT font_;
    COLORREF textColour_;
    BackBuffer buffer_;
};

}  // namespace setup::win

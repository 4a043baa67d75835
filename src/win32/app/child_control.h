#pragma once
// What the window does with each of its child windows, the path box and the
// two options: makes it from its layout row, places it, shows or hides it and
// gives it a font. Everything else the window draws itself.
#include <windows.h>

#include "window_layout.h"

namespace setup::win {

class ChildControl {
public:
    // Makes the window, hidden unless the row shows on the ready page.
    virtual HWND make(HWND parent, const ControlPlace& row, const RECT& bounds) = 0;
    virtual HWND handle() const = 0;

    // Moves it only when it is not there yet: under Wine each move is a round
    // trip to the window system.
    void place(HWND parent, const RECT& bounds) const;
    void show(bool shown) const;
    // The font is the window's, which outlives its controls.
    void setFont(HFONT font) const;

protected:
    ~ChildControl() = default;
};

}  // namespace setup::win

#pragma once
// A picture control: shows one picture at its top-left corner. A blended
// picture (premultiplied alpha) is laid over whatever lies beneath it, so the
// rounded button shows the photograph at its corners. A clickable picture is a
// mouse-only button.
#include <windows.h>

#include "gdi.h"
#include "owner_drawn_control.h"

namespace setup::win {

class PictureBox : public OwnerDrawnControl<PictureBox> {
public:
    enum class Blend { Opaque, Alpha };

    PictureBox(const DibSurface& picture, Blend blend, bool clickable)
        : OwnerDrawnControl(clickable ? MouseUse::Button : MouseUse::Inert), picture_(picture), blend_(blend) {}

    HWND create(HWND parent, int id, const RECT& bounds, bool visible);

private:
    friend class OwnerDrawnControl<PictureBox>;
    Backdrop backdrop() const;
    void paint(DibSurface& canvas);

    const DibSurface& picture_;
    Blend blend_;
};

}  // namespace setup::win

#pragma once
// A picture control: shows one picture at its top-left corner. A blended
// picture (premultiplied alpha) is laid over whatever lies beneath it, so the
// rounded button shows the photograph at its corners. A clickable picture is a
// mouse-only button.
#include <windows.h>

#include "gdi.h"
#include "look.h"
#include "click_tracker.h"
#include "window_base.h"

namespace setup::win {

class PictureBox : public WindowBase<PictureBox> {
public:
    enum class Blend { Opaque, Alpha };

    PictureBox(const DibSurface& picture, Blend blend, bool clickable)
        : picture_(picture), blend_(blend), clickable_(clickable) {}

    HWND create(HWND parent, int id, const RECT& bounds, bool visible);

private:
    friend class WindowBase<PictureBox>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Backdrop backdrop() const;
    void paint(DibSurface& canvas);

    const DibSurface& picture_;
    Blend blend_;
    bool clickable_;
    ClickTracker click_;
    BackBuffer buffer_;
};

}  // namespace setup::win

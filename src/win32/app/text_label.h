#pragma once
// A one-line text label. A transparent label draws over whatever lies beneath
// it (the caption labels on the picture buttons); an opaque one fills its
// background first. An auto-sized label fits its size to its text whenever the
// text changes, keeping its top-left corner.
#include <windows.h>

#include "gdi.h"
#include "look.h"
#include "click_tracker.h"
#include "window_base.h"

namespace setup::win {

struct TextLabelStyle {
    HFONT font = nullptr;
    COLORREF textColour = 0;
    bool transparent = true;
    COLORREF background = 0;  // opaque labels only; read at paint time when useKeyColour
    bool useKeyColour = false;
    bool centred = false;
    bool autoSize = false;
    bool clickable = false;
};

class TextLabel : public WindowBase<TextLabel> {
public:
    explicit TextLabel(const TextLabelStyle& style) : style_(style) {}

    HWND create(HWND parent, int id, const char* text, const RECT& bounds, bool visible);

private:
    friend class WindowBase<TextLabel>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(DibSurface& canvas);
    void fitToText();

    TextLabelStyle style_;
    ClickTracker click_;
    BackBuffer buffer_;
};

}  // namespace setup::win

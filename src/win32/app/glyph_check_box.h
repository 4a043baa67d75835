#pragma once
// A check box drawn as an 18 x 18 glyph followed by its caption, on the
// control's own background. Check boxes of one group exclude each other:
// checking one clears the others, and a click on the checked one clears it, so
// none may be checked. A click or the release of the Space key toggles it; a
// click also moves the focus to it. It answers BM_GETCHECK / BM_SETCHECK like a
// standard check box (BM_SETCHECK sets the state only, the group is untouched).
#include <windows.h>

#include "click_tracker.h"
#include "gdi.h"
#include "look.h"
#include "window_base.h"

namespace setup::win {

struct GlyphCheckBoxStyle {
    HFONT font = nullptr;
    COLORREF textColour = 0;
    COLORREF background = 0;
    int group = 0;
};

class GlyphCheckBox : public WindowBase<GlyphCheckBox> {
public:
    explicit GlyphCheckBox(const GlyphCheckBoxStyle& style) : style_(style) {}

    HWND create(HWND parent, int id, const char* caption, const RECT& bounds, bool checked);
    bool checked() const { return checked_; }

private:
    friend class WindowBase<GlyphCheckBox>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(DibSurface& canvas);
    void setChecked(bool checked);
    void toggleByUser();

    GlyphCheckBoxStyle style_;
    bool checked_ = false;
    ClickTracker click_;
    bool spaceDown_ = false;
    BackBuffer buffer_;
};

}  // namespace setup::win

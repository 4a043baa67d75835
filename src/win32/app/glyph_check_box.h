#pragma once
// A check box drawn as an 18 x 18 glyph (at 96 DPI) followed by its caption, on the
// control's own background. Check boxes of one group exclude each other:
// checking one clears the others, and a click on the checked one clears it, so
// none may be checked. A click or the release of the Space key toggles it; a
// click also moves the focus to it. It answers BM_GETCHECK / BM_SETCHECK like a
// standard check box (BM_SETCHECK sets the state only, the group is untouched).
#include <windows.h>

#include "child_control.h"
#include "gdi.h"
#include "owner_drawn_control.h"

namespace setup::win {

struct GlyphCheckBoxStyle {
    COLORREF textColour = 0;
    COLORREF background = 0;
    int group = 0;
    bool checkedAtStart = false;
};

class GlyphCheckBox final : public OwnerDrawnControl<GlyphCheckBox>, public ChildControl {
public:
    explicit GlyphCheckBox(const GlyphCheckBoxStyle& style) : OwnerDrawnControl(MouseUse::Toggle), style_(style) {}

    // ChildControl: captioned with the row's text.
    HWND make(HWND parent, const ControlPlace& row, const RECT& bounds) override;
    HWND handle() const override { return hwnd_; }
    bool checked() const { return checked_; }

private:
    friend class OwnerDrawnControl<GlyphCheckBox>;
    void paint(DibSurface& canvas);
    bool handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void onClicked() { toggleByUser(); }
    void setChecked(bool checked);
    void toggleByUser();

    GlyphCheckBoxStyle style_;
    bool checked_ = false;
    bool spaceDown_ = false;
};

}  // namespace setup::win

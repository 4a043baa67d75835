#pragma once
// An option (Install, Uninstall): a check box drawn as an 18 x 18 glyph (at
// 96 DPI) followed by its yellow caption on black. A click or the release of
// the Space key toggles it and tells the parent (WM_COMMAND with BN_CLICKED,
// as a standard button does), which keeps the two options from both being
// checked; a click also moves the focus to it. It answers BM_GETCHECK /
// BM_SETCHECK like a standard check box.
#include <windows.h>

#include "child_control.h"
#include "click_tracker.h"
#include "gdi.h"
#include "window_base.h"

namespace setup::win {

class OptionCheckBox final : public WindowBase<OptionCheckBox>, public ChildControl {
public:
    explicit OptionCheckBox(bool checkedAtStart) : checkedAtStart_(checkedAtStart) {}

    // ChildControl: captioned with the row's text.
    HWND make(HWND parent, const ControlPlace& row, const RECT& bounds) override;
    HWND handle() const override { return hwnd_; }

    bool checked() const { return checked_; }
    void setChecked(bool checked);

private:
    friend class WindowBase<OptionCheckBox>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(DibSurface& canvas);
    void toggleByUser();
    void redraw() const { InvalidateRect(hwnd_, nullptr, FALSE); }

    bool checkedAtStart_;
    bool checked_ = false;
    bool spaceDown_ = false;
    HFONT font_ = nullptr;  // the window's, which outlives its controls
    ClickTracker click_;
    BackBuffer buffer_;
};

}  // namespace setup::win

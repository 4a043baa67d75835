#pragma once
// The progress bar: range 0 to 100, every position clamped to it. It answers
// the common progress-bar messages (PBM_SETPOS, PBM_GETPOS, PBM_DELTAPOS), so
// outside tools read it like any other. The filled part is drawn in blocks of
// the selection colour; the empty part in the key colour, so it is see-through.
#include <windows.h>

#include "gdi.h"
#include "owner_drawn_control.h"

namespace setup::win {

class ProgressBar : public OwnerDrawnControl<ProgressBar> {
public:
    ProgressBar() : OwnerDrawnControl(MouseUse::None) {}

    HWND create(HWND parent, int id, const RECT& bounds);
    int position() const { return position_; }
    void setPosition(int position);

private:
    friend class OwnerDrawnControl<ProgressBar>;
    void paint(DibSurface& canvas);
    bool handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    int position_ = 0;
};

}  // namespace setup::win

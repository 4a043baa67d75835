#pragma once
// The progress bar: range 0 to 100, every position clamped to it. It answers
// the common progress-bar messages (PBM_SETPOS, PBM_GETPOS, PBM_DELTAPOS), so
// outside tools read it like any other. The filled part is drawn in blocks of
// the selection colour; the empty part in the key colour, so it is see-through.
#include <windows.h>

#include "gdi.h"
#include "look.h"
#include "window_base.h"

namespace setup::win {

class ProgressBar : public WindowBase<ProgressBar> {
public:
    HWND create(HWND parent, int id, const RECT& bounds);
    int position() const { return position_; }
    void setPosition(int position);

private:
    friend class WindowBase<ProgressBar>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(DibSurface& canvas);

    int position_ = 0;
    BackBuffer buffer_;
};

}  // namespace setup::win

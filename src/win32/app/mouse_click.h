#pragma once
// A click as the picture buttons and labels know it: the left button goes down
// and comes up again inside the same control. The parent then hears of it as
// WM_COMMAND with the control's id and BN_CLICKED. Such controls show the hand
// cursor and never take the keyboard focus.
#include <windows.h>

namespace setup::win {

class MouseClick {
public:
    // True when the message was the tracker's to handle.
    bool handle(HWND window, UINT message, LPARAM lParam, LRESULT& result);

private:
    bool pressed_ = false;
};

}  // namespace setup::win

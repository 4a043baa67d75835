#pragma once
// A click as every clickable control of the window knows it: the left button
// goes down and comes up again inside the same control (the mouse is captured
// in between, so a press that is dragged out and released elsewhere is no
// click).
#include <windows.h>

namespace setup::win {

class ClickTracker {
public:
    // Feeds one message. True when it was a mouse message the tracker handles
    // (the window procedure then returns 0); `clicked` is set when it ended a
    // click.
    bool handle(HWND window, UINT message, LPARAM lParam, bool& clicked);

private:
    bool pressed_ = false;
};

// WM_SETCURSOR of the mouse-only buttons: the hand.
bool showHandCursor(UINT message, LRESULT& result);

}  // namespace setup::win

#pragma once
// A click as the window and its options know it: the left button goes down on
// a target and comes up again inside that same target. The mouse is captured
// in between, so that a press dragged out and released elsewhere is no click.
#include <windows.h>

namespace setup::win {

class ClickTracker {
public:
    // A press on `target` (0: on nothing that takes clicks).
    void press(HWND window, int target) {
        pressed_ = target;
        if (target) SetCapture(window);
    }
    // The release: the target the press began on (0 for none); the caller
    // checks that the release lies inside it.
    int release(HWND window) {
        const int pressed = pressed_;
        pressed_ = 0;
        if (GetCapture() == window) ReleaseCapture();
        return pressed;
    }
    // WM_CAPTURECHANGED: the press is over without a click.
    void cancel() { pressed_ = 0; }

private:
    int pressed_ = 0;
};

}  // namespace setup::win

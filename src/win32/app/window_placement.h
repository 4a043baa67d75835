#pragma once
// Where the window opens: centred on the work area (the taskbar left out) of
// the monitor that holds the mouse pointer, so that it comes up on the screen
// the user is looking at.
#include <windows.h>

#include <vector>

namespace setup::win {

struct MonitorArea {
    RECT monitor;  // the whole monitor, in virtual-screen coordinates
    RECT work;     // its work area
};

// The frame's top-left corner: centred on the work area of the monitor that
// holds the pointer, or of the nearest monitor when none does; a frame larger
// than the work area keeps its top-left corner (and caption) inside it.
POINT centredOrigin(const std::vector<MonitorArea>& monitors, POINT pointer, SIZE frame);

// The same over the system's monitors and mouse pointer.
POINT centredOnPointerMonitor(SIZE frame);

}  // namespace setup::win

/*
 * Gathers the monitors and the mouse pointer from Windows, then picks the monitor nearest the
 * pointer and centres the frame on its work area. The choice and the arithmetic work only on the
 * values passed in; the system is asked in centredOnPointerMonitor and its callback.
 */
#include "window_placement.h"

#include <algorithm>

namespace setup::win {
namespace {

// Squared distance from the point to the nearest pixel of the area (0 inside).
long long distanceSquared(const RECT& area, POINT point) {
    // The right edge is exclusive, hence the + 1: with right at 1920, x = 1919 is inside and x =
    // 1920 is 1 away.
    const long long dx = point.x < area.left ? area.left - point.x : point.x >= area.right ? point.x - area.right + 1 : 0;
    const long long dy = point.y < area.top ? area.top - point.y : point.y >= area.bottom ? point.y - area.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

// A work area from 0 to 1040 and a size of 250 give 395; a size of 1200 would give -80, so low
// wins.
int centredStart(LONG low, LONG high, LONG size) { return std::max<LONG>(low, low + (high - low - size) / 2); }

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<MonitorArea>*>(param)->push_back({info.rcMonitor, info.rcWork});
    // TRUE keeps the enumeration going, even past a monitor that could not be read.
    return TRUE;
}

}  // namespace

POINT centredOrigin(const std::vector<MonitorArea>& monitors, POINT pointer, SIZE frame) {
    if (monitors.empty()) return POINT{0, 0};
    const auto nearest = std::min_element(monitors.begin(), monitors.end(), [&](const MonitorArea& a, const MonitorArea& b) {
        return distanceSquared(a.monitor, pointer) < distanceSquared(b.monitor, pointer);
    });
    const RECT& work = nearest->work;
    return POINT{centredStart(work.left, work.right, frame.cx), centredStart(work.top, work.bottom, frame.cy)};
}

POINT centredOnPointerMonitor(SIZE frame) {
    std::vector<MonitorArea> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        // With no monitor listed, the primary screen stands in, its whole area taken as the work
        // area.
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        monitors.push_back({screen, screen});
    }
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    return centredOrigin(monitors, pointer, frame);
}

}  // namespace setup::win

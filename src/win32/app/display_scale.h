#pragma once
// The window is designed in 96-DPI units (100 % scale); at any other scale
// every position, size and font height is that value scaled, rounded as
// Windows rounds (MulDiv: halves away from zero).
#include <windows.h>

namespace setup::win {

constexpr UINT kDesignDpi = 96;

inline int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDesignDpi); }
// Each edge scaled, so that controls that touch at 96 DPI touch at every scale.
inline RECT scaled(const RECT& area, UINT dpi) {
    return RECT{scaled(area.left, dpi), scaled(area.top, dpi), scaled(area.right, dpi), scaled(area.bottom, dpi)};
}

// The DPI the window is shown at: its monitor's on a system that scales per
// monitor, the system's otherwise.
UINT windowDpi(HWND window);

// The frame (window rectangle at 0, 0) around a client area of this size at
// this DPI: the caption and borders are scaled by the system too.
RECT frameAround(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace setup::win

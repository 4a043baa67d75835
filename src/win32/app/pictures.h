#pragma once
// The window's pictures, drawn by the program itself at start-up (no bitmap is
// stored in the program file). The drawing is deterministic: the same key
// colour gives the same pixels on every run. No pixel of either picture is
// exactly the key colour, so nothing in them turns see-through.
#include <windows.h>

#include <cstdint>

#include "gdi.h"

namespace setup::win {

// A night city skyline with red fireworks over it, opaque, painted at the
// photograph's design size and resampled to the surface's size.
void drawBackgroundPicture(DibSurface& picture, COLORREF key);
// The blue pill-shaped button, premultiplied alpha (clear outside the pill).
void drawButtonPicture(DibSurface& picture, COLORREF key);

// 0xAARRGGBB of an opaque colour, one step off in blue when it is the key.
std::uint32_t opaquePixelAvoiding(int red, int green, int blue, COLORREF key);

}  // namespace setup::win

#pragma once
// Colours, fonts and the painting helpers shared by the window's own controls.
#include <windows.h>

#include <string>

#include "gdi.h"

namespace setup::win {

namespace colour {
constexpr COLORREF lime = RGB(0, 255, 0);
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF gray = RGB(128, 128, 128);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
}  // namespace colour

// The window's transparent colour key: the button-face colour as the system
// has it now. Pixels of exactly this colour are see-through.
COLORREF keyColour();
// The colour itself, or a neighbour one step off in blue when it would hit
// the key, so that drawn parts never turn see-through by accident.
COLORREF avoidKey(COLORREF colour);

// A font by face name and character height in pixels.
Font makeFont(const char* face, int pixelHeight, bool bold);

// Renders a control into a back buffer of its client size and copies the
// result onto `target` at the target's origin: one routine serves WM_PAINT and
// WM_PRINTCLIENT, and the screen never shows a half-drawn control.
template <class Paint>
void paintBuffered(HWND window, HDC target, Paint&& paint) {
    RECT client{};
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    DibSurface buffer(client.right, client.bottom);
    if (!buffer.valid()) return;
    paint(buffer);
    BitBlt(target, 0, 0, client.right, client.bottom, buffer.dc(), 0, 0, SRCCOPY);
}

// Fills `dc` (sized and placed like `child`) with what lies beneath the child
// in its parent: the parent's key-coloured surface and every visible sibling
// lower in the stacking order, each printed through WM_PRINTCLIENT. This is how
// the transparent controls show the pictures under them.
void paintWhatLiesBeneath(HWND child, HDC dc);

// The standard answers of the window's own controls to painting messages.
// Returns true when the message was one of them.
template <class Paint>
bool handlePaintMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result, Paint&& paint) {
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;  // everything is drawn in the paint routine
            return true;
        case WM_PAINT: {
            PaintScope scope(window);
            paintBuffered(window, scope.dc(), paint);
            result = 0;
            return true;
        }
        case WM_PRINTCLIENT:
            paintBuffered(window, reinterpret_cast<HDC>(wParam), paint);
            result = 0;
            return true;
        default:
            return false;
    }
}

// Text of a window as std::string.
std::string windowText(HWND window);

}  // namespace setup::win

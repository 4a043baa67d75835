#pragma once
// Colours, fonts and the painting helpers shared by the window's own controls.
#include <windows.h>

#include "gdi.h"
#include "message_params.h"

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
// has it now. The window is a layered window with this key, so pixels of
// exactly this colour are see-through: the window's own face, the empty part
// of the progress bar and the background of the path label show what lies
// behind the window, while the photograph and the buttons stay solid.
COLORREF keyColour();
// Paints an area in the key colour (see-through once on the screen).
void fillWithKey(HDC dc, const RECT& area);
// The colour itself, or a neighbour one step off in blue when it would hit
// the key, so that drawn parts never turn see-through by accident.
COLORREF avoidKey(COLORREF colour);

// A solid brush of the colour, made once and kept until the system colours
// change or the window goes (forgetSolidBrushes), so that painting makes no
// GDI objects.
HBRUSH solidBrush(COLORREF colour);
void forgetSolidBrushes();

// A font by face name and character height in pixels.
Font makeFont(const char* face, int pixelHeight, bool bold);

// The standard answers of the window's own controls to painting messages.
// Each paint renders into the control's back buffer and then copies it to the
// target: one routine serves WM_PAINT and WM_PRINTCLIENT, and the screen never
// shows a half-drawn control. The paint routine fills every pixel itself.
// Returns true when the message was one of them.
template <class Paint>
bool handlePaintMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result, BackBuffer& buffer,
                        Paint&& paint) {
    if (message == WM_ERASEBKGND) {
        result = 1;  // everything is drawn in the paint routine
        return true;
    }
    if (message != WM_PAINT && message != WM_PRINTCLIENT) return false;
    result = 0;
    RECT client{};
    GetClientRect(window, &client);
    DibSurface* canvas = client.right > 0 && client.bottom > 0 ? buffer.sized(client.right, client.bottom) : nullptr;
    auto render = [&](HDC target) {
        if (!canvas) return;
        paint(*canvas);
        BitBlt(target, 0, 0, client.right, client.bottom, canvas->dc(), 0, 0, SRCCOPY);
    };
    if (message == WM_PAINT) {
        PaintScope scope(window);
        render(scope.dc());
    } else {
        render(messageDC(wParam));
    }
    return true;
}

}  // namespace setup::win

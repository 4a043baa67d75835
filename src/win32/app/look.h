#pragma once
// Colours, fonts and the painting helpers shared by the window's own controls.
#include <windows.h>

#include <string>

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

// Asks one of the window's own controls to draw itself over what the DC
// already shows (what lies beneath it), the DC's origin at its client origin.
// Answers 1 when it did.
constexpr UINT kPaintOverMessage = WM_APP + 1;

// Fills `canvas` (sized and placed like `child`) with what lies beneath the
// child in its parent: the parent's key-coloured face and every visible
// sibling lower in the stacking order that overlaps the child, each drawn
// once, over the ones below it. This is how the transparent controls show the
// pictures under them.
void paintWhatLiesBeneath(HWND child, HDC canvas);

// How a control's client area starts before its own paint routine draws.
enum class Backdrop {
    Own,          // the paint routine fills every pixel itself
    WhatIsBeneath // transparent: the siblings and the face beneath it
};

// The standard answers of the window's own controls to painting messages.
// Each paint renders into the control's back buffer and then copies it to the
// target: one routine serves WM_PAINT, WM_PRINTCLIENT and kPaintOverMessage,
// and the screen never shows a half-drawn control. Returns true when the
// message was one of them.
template <class Paint>
bool handlePaintMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result, BackBuffer& buffer,
                        Backdrop backdrop, Paint&& paint) {
    if (message == WM_ERASEBKGND) {
        result = 1;  // everything is drawn in the paint routine
        return true;
    }
    if (message != WM_PAINT && message != WM_PRINTCLIENT && message != kPaintOverMessage) return false;
    result = message == kPaintOverMessage ? 1 : 0;
    RECT client{};
    GetClientRect(window, &client);
    DibSurface* canvas = client.right > 0 && client.bottom > 0 ? buffer.sized(client.right, client.bottom) : nullptr;
    auto render = [&](HDC target) {
        if (!canvas) return;
        if (backdrop == Backdrop::WhatIsBeneath) {
            if (message == kPaintOverMessage)
                BitBlt(canvas->dc(), 0, 0, client.right, client.bottom, target, 0, 0, SRCCOPY);
            else
                paintWhatLiesBeneath(window, canvas->dc());
        }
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

// Text of a window as std::string.
std::string windowText(HWND window);

}  // namespace setup::win

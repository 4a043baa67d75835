/*
 * Paints a check box by hand and turns mouse, Space and button messages into its checked state.
 * Messages pass through the shared paint helper first, then the click tracker, then the switch.
 * Once the window exists, the state changes through setChecked, which asks for a repaint only on a
 * real change. A toggle by the user goes further: it clears the siblings of the same group by
 * message, then tells the parent.
 */
#include "glyph_check_box.h"

#include <string>

#include "look.h"

namespace setup::win {
namespace {

constexpr const char* kClassName = "TdxfCheckBox";
// Asks a check box for its group number.
constexpr UINT kGetGroupMessage = WM_USER + 0x100;
constexpr int kGlyphSize = 18;
constexpr int kCaptionLeft = kGlyphSize + 2;

// The classic 7 x 7 tick, row by row, leftmost pixel in the lowest bit.
constexpr unsigned char kTick[7] = {0x40, 0x60, 0x71, 0x3B, 0x1F, 0x0E, 0x04};

void fill(HDC dc, int left, int top, int width, int height, COLORREF colour) {
    // The right and bottom edges are exclusive, so a width or height of 1 gives a line one pixel
    // thick.
    RECT area{left, top, left + width, top + height};
    FillRect(dc, &area, solidBrush(avoidKey(colour)));
}

// A sunken square with or without the tick; greyed when disabled.
void drawGlyph(HDC dc, int top, bool checked, bool enabled) {
    const int left = 2;
    const int size = 13;
    top += 2;
    fill(dc, left, top, size, 1, colour::gray);  // outer edge: shadow above and left
    fill(dc, left, top, 1, size, colour::gray);
    // Drawn after the grey lines, so the two corners they share, bottom left and top right, end up
    // white.
    fill(dc, left, top + size - 1, size, 1, colour::white);  // highlight below and right
    fill(dc, left + size - 1, top, 1, size, colour::white);
    fill(dc, left + 1, top + 1, size - 2, 1, RGB(64, 64, 64));  // inner edge
    fill(dc, left + 1, top + 1, 1, size - 2, RGB(64, 64, 64));
    fill(dc, left + 1, top + size - 2, size - 2, 1, RGB(212, 208, 200));
    fill(dc, left + size - 2, top + 1, 1, size - 2, RGB(212, 208, 200));
    fill(dc, left + 2, top + 2, size - 4, size - 4, enabled ? colour::white : RGB(192, 192, 192));
    if (!checked) return;
    const COLORREF tick = enabled ? colour::black : colour::gray;
    // The tick sits 3 pixels in from each side of the square: 3 + 7 + 3 = 13.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            if (kTick[row] & (1u << column)) fill(dc, left + 3 + column, top + 3 + row, 1, 1, tick);
}

}  // namespace

HWND GlyphCheckBox::create(HWND parent, int id, const char* caption, const RECT& bounds, bool checked) {
    registerWindowClass({kClassName, &GlyphCheckBox::procedure});
    // Set directly, because there is no window yet for setChecked to invalidate.
    checked_ = checked;
    return createChildWindow(kClassName, caption, WS_VISIBLE | WS_TABSTOP, bounds, parent, id, this);
}

void GlyphCheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void GlyphCheckBox::toggleByUser() {
    if (checked_) {
        setChecked(false);
    } else {
        setChecked(true);
        const HWND parent = GetParent(hwnd_);
        for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
            char className[32] = {};
            // Skipping itself matters: it is already checked and of the same group, so it would
            // clear itself again.
            if (other == hwnd_ || !GetClassNameA(other, className, sizeof className)) continue;
            // The class is compared before the group is asked for, since a WM_USER message means
            // something else to other window classes.
            if (std::string(className) != kClassName) continue;
            // BM_SETCHECK leads to setChecked, not to toggleByUser, so the cleared box neither
            // walks the group in turn nor notifies the parent.
            if (SendMessageA(other, kGetGroupMessage, 0, 0) == style_.group)
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    notifyParentOfClick(hwnd_);
}

void GlyphCheckBox::paint(DibSurface& canvas) {
    const HDC dc = canvas.dc();
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    fill(dc, 0, 0, canvas.width(), canvas.height(), style_.background);
    // With a canvas 24 pixels high the glyph starts at (24 - 18) / 2 = 3, and its square 2 pixels
    // lower, at 5.
    drawGlyph(dc, (canvas.height() - kGlyphSize) / 2, checked_, enabled);

    const std::string caption = windowText(hwnd_);
    Selection font(dc, style_.font);
    SetBkMode(dc, TRANSPARENT);
    RECT text{kCaptionLeft, 0, canvas.width(), canvas.height()};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    if (enabled) {
        SetTextColor(dc, avoidKey(style_.textColour));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    } else {
        // Embossed: a white copy 1 pixel right and down, grey at its place.
        RECT shifted = text;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, avoidKey(colour::white));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &shifted, format);
        SetTextColor(dc, avoidKey(colour::gray));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    }
    if (GetFocus() == hwnd_) {
        RECT measured{0, 0, 0, 0};
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        // Follows the vertical centring of the caption. For a canvas 24 high and text 13 high,
        // textTop is 5 and the focus rectangle runs from 4 to 19, one pixel beyond the text on
        // both sides.
        const int textTop = (canvas.height() - measured.bottom) / 2;
        RECT focus{kCaptionLeft - 1, textTop - 1, kCaptionLeft + measured.right + 1, textTop + measured.bottom + 1};
        if (focus.right > canvas.width()) focus.right = canvas.width();
        if (focus.top < 0) focus.top = 0;
        if (focus.bottom > canvas.height()) focus.bottom = canvas.height();
        SetTextColor(dc, colour::black);
        SetBkColor(dc, colour::white);
        // DrawFocusRect inverts what is already there, so it comes last, on a canvas filled anew
        // by this paint.
        DrawFocusRect(dc, &focus);
    }
}

LRESULT GlyphCheckBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handlePaintMessage(hwnd_, message, wParam, result, buffer_, Backdrop::Own,
                           [this](DibSurface& canvas) { paint(canvas); }))
        return result;
    if (message == WM_LBUTTONDOWN) SetFocus(hwnd_);  // a click moves the focus here
    bool clicked = false;
    if (click_.handle(hwnd_, message, lParam, clicked)) {
        if (clicked) toggleByUser();
        return 0;
    }
    switch (message) {
        case BM_GETCHECK:
            return checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any value other than BST_CHECKED, BST_INDETERMINATE included, clears the box.
            setChecked(wParam == BST_CHECKED);
            return 0;
        case kGetGroupMessage:
            return style_.group;
        case WM_KEYDOWN:
            // Key repeat while Space is held only sets the flag again; the toggle waits for the
            // release.
            if (wParam == VK_SPACE) spaceDown_ = true;
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                toggleByUser();
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A press of Space counts only if its release arrives with no focus change in between.
            spaceDown_ = false;
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_ENABLE:
        case WM_SETTEXT:
            // The default handling stores a new caption first, and the repaint then reads it back
            // through windowText.
            result = defaultHandling(message, wParam, lParam);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return result;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup::win

/*
 * Draws a check box and turns mouse, keyboard and button messages into its checked state. Painting
 * messages go first to handlePaintMessage, which hands paint a back buffer; the rest reach the
 * switch in handleMessage. A finished click or a Space press ends in toggleByUser, which changes
 * the state and then tells the parent, while BM_SETCHECK and other code go through setChecked,
 * which changes it silently. Anything that alters the look only invalidates the window, so drawing
 * happens later from the current state, text, font and focus.
 */
#include "option_check_box.h"

#include <string>

#include "display_scale.h"
#include "message_params.h"
#include "paint_tools.h"

namespace setup::win {
namespace {

constexpr const char* kClassName = "TdxfCheckBox";
constexpr COLORREF kTextColour = colour::yellow;
constexpr COLORREF kBackground = colour::black;
constexpr int kGlyphSize = 18;
constexpr int kCaptionLeft = kGlyphSize + 2;

// The classic 7 x 7 tick, row by row, leftmost pixel in the lowest bit.
constexpr unsigned char kTick[7] = {0x40, 0x60, 0x71, 0x3B, 0x1F, 0x0E, 0x04};

// Fills in 96-DPI units from an origin in device pixels: each edge is scaled,
// so the parts of the glyph keep touching at every scale.
class DesignGrid {
public:
    DesignGrid(HDC dc, int originX, int originY, UINT dpi) : dc_(dc), x_(originX), y_(originY), dpi_(dpi) {}
    // Two parts that meet at a design coordinate scale the same number and so share a device edge:
    // a fill from 2 with width 1 ends at scaled(3), exactly where a fill from 3 begins. Scaling
    // widths instead could leave gaps or overlaps from rounding.
    void fill(int left, int top, int width, int height, COLORREF colour) const {
        RECT area{x_ + scaled(left, dpi_), y_ + scaled(top, dpi_), x_ + scaled(left + width, dpi_),
                  y_ + scaled(top + height, dpi_)};
        FillRect(dc_, &area, solidBrush(avoidKey(colour)));
    }

private:
    HDC dc_;
    int x_;
    int y_;
    UINT dpi_;
};

// A sunken square with or without the tick; greyed when disabled. The grid's
// origin is the glyph's top-left corner.
void drawGlyph(const DesignGrid& grid, bool checked, bool enabled) {
    const int left = 2;
    const int top = 2;
    const int size = 13;
    grid.fill(left, top, size, 1, colour::gray);  // outer edge: shadow above and left
    grid.fill(left, top, 1, size, colour::gray);
    // The highlights come after the shadows and win the two corners they share with them, top
    // right and bottom left.
    grid.fill(left, top + size - 1, size, 1, colour::white);  // highlight below and right
    grid.fill(left + size - 1, top, 1, size, colour::white);
    grid.fill(left + 1, top + 1, size - 2, 1, RGB(64, 64, 64));  // inner edge
    grid.fill(left + 1, top + 1, 1, size - 2, RGB(64, 64, 64));
    grid.fill(left + 1, top + size - 2, size - 2, 1, RGB(212, 208, 200));
    grid.fill(left + size - 2, top + 1, 1, size - 2, RGB(212, 208, 200));
    // The two edges take 2 units on each side, so the face is 13 - 4 = 9 units wide, from 4 to 12.
    // The 7-unit tick starts at 5 and ends at 11, which leaves one unit of face around it.
    grid.fill(left + 2, top + 2, size - 4, size - 4, enabled ? colour::white : RGB(192, 192, 192));
    if (!checked) return;
    const COLORREF tick = enabled ? colour::black : colour::gray;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            if (kTick[row] & (1u << column)) grid.fill(left + 3 + column, top + 3 + row, 1, 1, tick);
}

}  // namespace

HWND OptionCheckBox::make(HWND parent, const ControlPlace& row, const RECT& bounds) {
    // Each new window starts from the constructor's choice, whatever the state was before.
    checked_ = checkedAtStart_;
    // The class must be registered before the window is made from it; the object itself travels as
    // the creation parameter.
    registerWindowClass({kClassName, &OptionCheckBox::procedure});
    const DWORD shown = (row.pages & kReadyPage) ? WS_VISIBLE : 0;
    return CreateWindowExA(0, kClassName, row.text, WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | shown, bounds.left,
                           bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), GetModuleHandleA(nullptr), this);
}

void OptionCheckBox::setChecked(bool checked) {
    // Setting the state it already has costs no repaint. The parent isn't told either way, so a
    // parent that unchecks one option in answer to a click on the other gets no second WM_COMMAND.
    if (checked == checked_) return;
    checked_ = checked;
    redraw();
}

void OptionCheckBox::toggleByUser() {
    // The state changes before the parent is told, so its handler already reads the new value from
    // checked().
    setChecked(!checked_);
    notifyParentOfClick(hwnd_);
}

void OptionCheckBox::paint(DibSurface& canvas) {
    const HDC dc = canvas.dc();
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const UINT scale = windowDpi(hwnd_);
    const int captionLeft = scaled(kCaptionLeft, scale);
    const RECT whole{0, 0, canvas.width(), canvas.height()};
    FillRect(dc, &whole, solidBrush(avoidKey(kBackground)));
    // The glyph is centred vertically: at 96 DPI in a control 24 pixels high its origin is (24 -
    // 18) / 2 = 3. The caption starts 20 pixels from the left, 2 past the glyph.
    drawGlyph(DesignGrid(dc, 0, (canvas.height() - scaled(kGlyphSize, scale)) / 2, scale), checked_, enabled);

    const std::string caption = windowText(hwnd_);
    Selection selectedFont(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    RECT text{captionLeft, 0, canvas.width(), canvas.height()};
    // DT_NOPREFIX draws an ampersand in the caption as it is instead of underlining the next
    // letter. Measuring below uses it too, so both widths agree.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    if (enabled) {
        SetTextColor(dc, avoidKey(kTextColour));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    } else {
        // Embossed: a white copy 1 pixel right and down, grey at its place.
        RECT shifted = text;
        OffsetRect(&shifted, scaled(1, scale), scaled(1, scale));
        SetTextColor(dc, avoidKey(colour::white));
        // The white copy goes first so that the grey text covers it where they overlap.
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &shifted, format);
        SetTextColor(dc, avoidKey(colour::gray));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    }
    if (GetFocus() == hwnd_) {
        RECT measured{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only sets the rectangle to the caption's size in the font
        // selected above.
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int textTop = (canvas.height() - measured.bottom) / 2;
        // One pixel of air around the text: with a height of 24 and text 50 x 16 at caption left
        // 20, textTop is 4 and the frame runs from (19, 3) to (71, 21). It is then cut to the
        // canvas for long captions or low controls.
        RECT focus{captionLeft - 1, textTop - 1, captionLeft + measured.right + 1, textTop + measured.bottom + 1};
        if (focus.right > canvas.width()) focus.right = canvas.width();
        if (focus.top < 0) focus.top = 0;
        if (focus.bottom > canvas.height()) focus.bottom = canvas.height();
        // DrawFocusRect combines its pattern with the pixels by XOR, using these two colours, so
        // the caption's colours must be replaced. Since the background was filled afresh, an
        // earlier frame can't cancel this one.
        SetTextColor(dc, colour::black);
        SetBkColor(dc, colour::white);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT OptionCheckBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handlePaintMessage(hwnd_, message, wParam, result, buffer_, [this](DibSurface& canvas) { paint(canvas); }))
        return result;
    switch (message) {
        case BM_GETCHECK:
            return checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any value other than BST_CHECKED unchecks, BST_INDETERMINATE included.
            setChecked(wParam == BST_CHECKED);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd_);
            click_.press(hwnd_, 1);
            return 0;
        case WM_LBUTTONUP: {
            RECT client{};
            GetClientRect(hwnd_, &client);
            // release stands first so that it runs on every button-up, also outside the control;
            // the position then decides whether the press counts.
            if (click_.release(hwnd_) && PtInRect(&client, mousePoint(lParam))) toggleByUser();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the mouse capture, so the press under way is dropped.
            click_.cancel();
            return 0;
        case WM_KEYDOWN:
            // Auto-repeat sends this again while the key is held and merely sets the flag again;
            // the toggle waits for the release.
            if (wParam == VK_SPACE) spaceDown_ = true;
            return 0;
        case WM_KEYUP:
            // A release whose press went to another control finds the flag clear and does nothing.
            if (wParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                toggleByUser();
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A focus change abandons a half-done Space press, and the focus frame has to appear
            // or vanish.
            spaceDown_ = false;
            redraw();
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam is the sender's request to redraw at once.
            if (LOWORD(lParam)) redraw();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETTEXT:
        case WM_ENABLE:
            // Default handling stores the new text first, since paint reads it back from the
            // window.
            result = defaultHandling(message, wParam, lParam);
            redraw();
            return result;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup::win

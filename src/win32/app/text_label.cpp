/*
 * Draws one line of text and, for an auto-sized style, fits the window to it. Creation and later
 * content changes share the same measuring step, which uses the same font and the same
 * single-line, no-prefix flags as painting, so the measured size agrees with what is drawn.
 */
#include "text_label.h"

#include <string>

#include "look.h"

namespace setup::win {
namespace {
constexpr const char* kClassName = "TLabel";
}

HWND TextLabel::create(HWND parent, int id, const char* text, const RECT& bounds, bool visible) {
    const HWND window = createControl(kClassName, parent, id, text, bounds, visible ? WS_VISIBLE : 0);
    if (window && style_.autoSize) fitToText();
    return window;
}

void TextLabel::onContentChanged() {
    if (style_.autoSize) fitToText();
}

void TextLabel::fitToText() {
    const std::string text = windowText(hwnd_);
    WindowDC screen(hwnd_);
    Selection selectedFont(screen.get(), font());
    RECT needed{0, 0, 0, 0};
    DrawTextA(screen.get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // An empty text still gets the height of one line from the font's metrics, with a width of 0,
    // so the label does not collapse vertically.
    if (text.empty()) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(screen.get(), &metrics);
        needed.bottom = metrics.tmHeight;
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, needed.right, needed.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TextLabel::paint(DibSurface& canvas) {
    RECT area{0, 0, canvas.width(), canvas.height()};
    // The key colour is tested first, so it wins even when the style is also transparent.
    if (style_.useKeyColour)
        fillWithKey(canvas.dc(), area);
    else if (!style_.transparent)
        FillRect(canvas.dc(), &area, solidBrush(style_.background));
    const std::string text = windowText(hwnd_);
    Selection selectedFont(canvas.dc(), font());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), style_.textColour);
    DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_TOP | (style_.centred ? DT_CENTER : DT_LEFT));
}

}  // namespace setup::win

#include "text_label.h"

#include <string>

#include "look.h"

namespace setup::win {
namespace {
constexpr const char* kClassName = "TLabel";
}

HWND TextLabel::create(HWND parent, int id, const char* text, const RECT& bounds, bool visible) {
    registerWindowClass({kClassName, &TextLabel::procedure});
    const HWND window = createChildWindow(kClassName, text, visible ? WS_VISIBLE : 0, bounds, parent, id, this);
    if (window && style_.autoSize) fitToText();
    return window;
}

void TextLabel::fitToText() {
    const std::string text = windowText(hwnd_);
    WindowDC screen(hwnd_);
    Selection font(screen.get(), style_.font);
    RECT needed{0, 0, 0, 0};
    DrawTextA(screen.get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (text.empty()) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(screen.get(), &metrics);
        needed.bottom = metrics.tmHeight;
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, needed.right, needed.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TextLabel::paint(DibSurface& canvas) {
    RECT area{0, 0, canvas.width(), canvas.height()};
    if (style_.useKeyColour)
        fillWithKey(canvas.dc(), area);
    else if (!style_.transparent)
        FillRect(canvas.dc(), &area, solidBrush(style_.background));
    const std::string text = windowText(hwnd_);
    Selection font(canvas.dc(), style_.font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), style_.textColour);
    DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_TOP | (style_.centred ? DT_CENTER : DT_LEFT));
}

LRESULT TextLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    const Backdrop backdrop = style_.transparent ? Backdrop::WhatIsBeneath : Backdrop::Own;
    if (handlePaintMessage(hwnd_, message, wParam, result, buffer_, backdrop,
                           [this](DibSurface& canvas) { paint(canvas); }))
        return result;
    if (style_.clickable) {
        if (showHandCursor(message, result)) return result;
        bool clicked = false;
        if (click_.handle(hwnd_, message, lParam, clicked)) {
            if (clicked) notifyParentOfClick(hwnd_);
            return 0;
        }
    }
    if (message == WM_SETTEXT) {
        result = defaultHandling(message, wParam, lParam);
        if (style_.autoSize) fitToText();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return result;
    }
    if (message == WM_NCHITTEST && !style_.clickable) return HTTRANSPARENT;
    return defaultHandling(message, wParam, lParam);
}

}  // namespace setup::win

#include "progress_bar.h"

#include <commctrl.h>

#include "look.h"
#include "window_text_rules.h"

namespace setup::win {
namespace {

constexpr const char* kClassName = "TProgressBar";
constexpr int kBlockGap = 2;

}  // namespace

HWND ProgressBar::create(HWND parent, int id, const RECT& bounds) {
    registerWindowClass({kClassName, &ProgressBar::procedure});
    return createChildWindow(kClassName, "", WS_VISIBLE, bounds, parent, id, this);
}

void ProgressBar::setPosition(int position) {
    const int clamped = clampProgress(position);
    if (clamped == position_) return;
    position_ = clamped;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ProgressBar::paint(DibSurface& canvas) {
    const int width = canvas.width();
    const int height = canvas.height();
    fillWithKey(canvas.dc(), RECT{0, 0, width, height});

    // Blocks of about two thirds of the inner height, as the classic bar has them.
    const int inner = height > 2 ? height - 2 : height;
    const int blockWidth = inner * 2 / 3 > 1 ? inner * 2 / 3 : 2;
    const int filledWidth = (width - 2) * (position_ - kProgressMin) / (kProgressMax - kProgressMin);
    const HBRUSH fill = solidBrush(avoidKey(GetSysColor(COLOR_HIGHLIGHT)));
    for (int x = 1; x < 1 + filledWidth; x += blockWidth + kBlockGap) {
        const int right = x + blockWidth < 1 + filledWidth ? x + blockWidth : 1 + filledWidth;
        RECT block{x, (height - inner) / 2, right, (height - inner) / 2 + inner};
        FillRect(canvas.dc(), &block, fill);
    }
}

LRESULT ProgressBar::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handlePaintMessage(hwnd_, message, wParam, result, buffer_, Backdrop::Own,
                           [this](DibSurface& canvas) { paint(canvas); }))
        return result;
    switch (message) {
        case PBM_SETPOS: {
            const int previous = position_;
            setPosition(static_cast<int>(wParam));
            return previous;
        }
        case PBM_DELTAPOS: {
            const int previous = position_;
            setPosition(previous + static_cast<int>(wParam));
            return previous;
        }
        case PBM_GETPOS:
            return position_;
        case PBM_GETRANGE:
            if (lParam) {
                auto* range = reinterpret_cast<PBRANGE*>(lParam);
                range->iLow = kProgressMin;
                range->iHigh = kProgressMax;
            }
            return wParam ? kProgressMin : kProgressMax;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup::win

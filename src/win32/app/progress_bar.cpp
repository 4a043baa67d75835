/*
 * Keeps one clamped position and draws it as a row of blocks. Direct calls and progress-bar
 * messages both change it through setPosition, which requests a repaint only when the value really
 * changes.
 */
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
    return createControl(kClassName, parent, id, "", bounds, WS_VISIBLE);
}

void ProgressBar::setPosition(int position) {
    const int clamped = clampProgress(position);
    if (clamped == position_) return;
    position_ = clamped;
    // The position may be set before the window exists; the first paint then shows it.
    if (hwnd_) redraw();
}

void ProgressBar::paint(DibSurface& canvas) {
    const int width = canvas.width();
    const int height = canvas.height();
    fillWithKey(canvas.dc(), RECT{0, 0, width, height});

    // Blocks of about two thirds of the inner height, as the classic bar has them.
    const UINT scale = dpi();
    const int margin = scaled(1, scale);
    const int gap = scaled(kBlockGap, scale);
    const int inner = height > 2 * margin ? height - 2 * margin : height;
    // At least 2 pixels wide, so the loop below moves on even in a very low bar.
    const int blockWidth = inner * 2 / 3 > 1 ? inner * 2 / 3 : 2;
    // At 96 DPI, a 202 x 20 bar at position 50 has margin 1, inner height 18 and blocks of 12 with
    // gaps of 2. The filled width is 200 * 50 / 100 = 100, so blocks start at 1, 15 and so on to
    // 99, and the last is cut to 2 pixels at end 101.
    const int filledWidth = (width - 2 * margin) * (position_ - kProgressMin) / (kProgressMax - kProgressMin);
    const HBRUSH fill = solidBrush(avoidKey(GetSysColor(COLOR_HIGHLIGHT)));
    const int end = margin + filledWidth;
    for (int x = margin; x < end; x += blockWidth + gap) {
        const int right = x + blockWidth < end ? x + blockWidth : end;
        RECT block{x, (height - inner) / 2, right, (height - inner) / 2 + inner};
        FillRect(canvas.dc(), &block, fill);
    }
}

bool ProgressBar::handleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case PBM_SETPOS:
            // The answer is the position before the change, so it is read first.
            result = position_;
            setPosition(static_cast<int>(wParam));
            return true;
        case PBM_DELTAPOS:
            result = position_;
            // The cast lets a negative step move back; 90 plus 20 is clamped to 100.
            setPosition(position_ + static_cast<int>(wParam));
            return true;
        case PBM_GETPOS:
            result = position_;
            return true;
        case PBM_GETRANGE:
            // The structure is optional; the return value alone gives the low limit for a nonzero
            // wParam, else the high one.
            if (lParam) {
                auto* range = reinterpret_cast<PBRANGE*>(lParam);
                range->iLow = kProgressMin;
                range->iHigh = kProgressMax;
            }
            result = wParam ? kProgressMin : kProgressMax;
            return true;
        default:
            return false;
    }
}

}  // namespace setup::win

// How each drawn part looks. Each is drawn in its own coordinates (its
// top-left corner at 0, 0) and clipped to its place, over what the parts
// beneath it have drawn already.
#include <algorithm>
#include <cstdint>

#include "paint_tools.h"
#include "windowless_parts.h"
#include "window_text_rules.h"

namespace setup::win {
namespace {

// Source-over of one premultiplied pixel onto an opaque one.
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 255) return source;
    if (alpha == 0) return target;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (source >> shift) & 0xFF;
        const std::uint32_t t = (target >> shift) & 0xFF;
        const std::uint32_t value = s + (t * (255 - alpha) + 127) / 255;
        result |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return result;
}

// The canvas's origin at the part's corner and its drawing clipped to the
// part, for one scope.
class PartScope {
public:
    PartScope(HDC dc, const RECT& place) : dc_(dc), saved_(SaveDC(dc)) {
        SetViewportOrgEx(dc, place.left, place.top, nullptr);
        IntersectClipRect(dc, 0, 0, place.right - place.left, place.bottom - place.top);
    }
    ~PartScope() { RestoreDC(dc_, saved_); }
    PartScope(const PartScope&) = delete;
    PartScope& operator=(const PartScope&) = delete;

private:
    HDC dc_;
    int saved_;
};

void copyPicture(DibSurface& canvas, const RECT& place, const DibSurface& picture) {
    const int width = std::min<int>(place.right - place.left, picture.width());
    const int height = std::min<int>(place.bottom - place.top, picture.height());
    BitBlt(canvas.dc(), place.left, place.top, width, height, picture.dc(), 0, 0, SRCCOPY);
}

// A premultiplied picture laid over what is there: the pill's round ends show
// the photograph.
void blendPicture(DibSurface& canvas, const RECT& place, const DibSurface& picture) {
    const int left = std::max<int>(place.left, 0);
    const int top = std::max<int>(place.top, 0);
    const int right = std::min({static_cast<int>(place.right), canvas.width(), static_cast<int>(place.left) + picture.width()});
    const int bottom =
        std::min({static_cast<int>(place.bottom), canvas.height(), static_cast<int>(place.top) + picture.height()});
    std::uint32_t* target = canvas.pixels();
    const std::uint32_t* source = picture.pixels();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            std::uint32_t& pixel = target[y * canvas.width() + x];
            pixel = over(source[(y - place.top) * picture.width() + (x - place.left)], pixel);
        }
}

void drawText(HDC dc, const std::string& text, RECT area, UINT format) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Raised text in four passes: a grey copy 4 pixels right and down, then the 3D
// highlight colour at its place, the 3D shadow colour 2 pixels right and down,
// and the text colour 1 pixel right and down (pixels at 96 DPI, scaled),
// centred both ways.
void drawBanner(HDC dc, const SIZE& size, const std::string& text, HFONT font, UINT dpi) {
    struct Pass {
        int offset;
        COLORREF colour;
    };
    const Pass passes[] = {
        {4, colour::gray},
        {0, GetSysColor(COLOR_3DHIGHLIGHT)},
        {2, GetSysColor(COLOR_3DSHADOW)},
        {1, colour::lime},
    };
    Selection selectedFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    for (const Pass& pass : passes) {
        const int offset = scaled(pass.offset, dpi);
        SetTextColor(dc, avoidKey(pass.colour));
        drawText(dc, text, RECT{offset, offset, size.cx + offset, size.cy + offset}, DT_CENTER | DT_VCENTER);
    }
}

void drawLabel(HDC dc, const SIZE& size, const std::string& text, HFONT font, COLORREF colour, UINT alignment) {
    Selection selectedFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    drawText(dc, text, RECT{0, 0, size.cx, size.cy}, DT_TOP | alignment);
}

// Blocks of the selection colour, about two thirds of the inner height wide,
// as the classic bar has them; the empty part in the key colour (see-through).
void drawProgress(HDC dc, const SIZE& size, int position, UINT dpi) {
    fillWithKey(dc, RECT{0, 0, size.cx, size.cy});
    const int margin = scaled(1, dpi);
    const int gap = scaled(2, dpi);
    const int inner = size.cy > 2 * margin ? size.cy - 2 * margin : size.cy;
    const int blockWidth = inner * 2 / 3 > 1 ? inner * 2 / 3 : 2;
    const int filledWidth = (size.cx - 2 * margin) * (position - kProgressMin) / (kProgressMax - kProgressMin);
    const HBRUSH fill = solidBrush(avoidKey(GetSysColor(COLOR_HIGHLIGHT)));
    const int end = margin + filledWidth;
    for (int x = margin; x < end; x += blockWidth + gap) {
        RECT block{x, (size.cy - inner) / 2, std::min(x + blockWidth, end), (size.cy - inner) / 2 + inner};
        FillRect(dc, &block, fill);
    }
}

}  // namespace

void WindowlessParts::paint(DibSurface& canvas) const {
    const HDC dc = canvas.dc();
    for (const Part& part : parts_) {
        if ((part.row->pages & page_) == 0) continue;
        const RECT& place = part.place;
        const SIZE size{place.right - place.left, place.bottom - place.top};
        switch (part.row->kind) {
            case ControlKind::Background:
                if (look_.photograph) copyPicture(canvas, place, *look_.photograph);
                break;
            case ControlKind::ButtonPicture:
                if (look_.pill) blendPicture(canvas, place, *look_.pill);
                break;
            case ControlKind::Banner: {
                const PartScope scope(dc, place);
                drawBanner(dc, size, part.text, look_.bannerFont, look_.dpi);
                break;
            }
            case ControlKind::ButtonCaption: {
                const PartScope scope(dc, place);
                drawLabel(dc, size, part.text, look_.captionFont, colour::black, DT_CENTER);
                break;
            }
            case ControlKind::PathCaption: {
                // Its background is key-coloured: see-through.
                const PartScope scope(dc, place);
                fillWithKey(dc, RECT{0, 0, size.cx, size.cy});
                drawLabel(dc, size, part.text, look_.pathCaptionFont, colour::navy, DT_LEFT);
                break;
            }
            case ControlKind::ProgressBar: {
                const PartScope scope(dc, place);
                drawProgress(dc, size, progress_, look_.dpi);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace setup::win

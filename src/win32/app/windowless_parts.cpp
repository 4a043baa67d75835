/*
 * Keeps the current text and place of each part drawn by the window itself, starting from the
 * layout table. A new look rescales the places, and text or progress changes answer the area to
 * redraw. Queries and hit tests read the same list, filtered by the current page where visibility
 * matters. Call setLook before relying on the places: until then they are the table's 96 DPI
 * rectangles, and the path caption's is empty.
 */
#include "windowless_parts.h"

#include "window_text_rules.h"

namespace setup::win {
namespace {

RECT unionOf(const RECT& a, const RECT& b) {
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

}  // namespace

WindowlessParts::WindowlessParts() : progress_(kProgressMin) {
    for (const ControlPlace& row : kWindowLayout)
        if (!isChildWindow(row.kind)) parts_.push_back(Part{&row, row.text, row.bounds});
}

const WindowlessParts::Part* WindowlessParts::find(int id) const {
    for (const Part& part : parts_)
        if (part.row->id == id) return &part;
    return nullptr;
}

WindowlessParts::Part* WindowlessParts::find(int id) {
    // Casting const away is sound here, because this overload runs only on a non-const object.
    return const_cast<Part*>(static_cast<const WindowlessParts*>(this)->find(id));
}

void WindowlessParts::setLook(const PartsLook& look, HDC measure) {
    // Stored first, since fit reads the scale and the font from look_.
    look_ = look;
    for (Part& part : parts_) {
        part.place = scaled(part.row->bounds, look_.dpi);
        fit(part, measure);
    }
}

void WindowlessParts::fit(Part& part, HDC measure) const {
    // The path caption fits its text; the table gives its bottom-left corner.
    if (part.row->kind != ControlKind::PathCaption) return;
    const RECT corner = scaled(part.row->bounds, look_.dpi);
    Selection font(measure, look_.pathCaptionFont);
    RECT needed{0, 0, 0, 0};
    DrawTextA(measure, part.text.c_str(), static_cast<int>(part.text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Empty text still gets the height of one line of the font, with no width.
    if (part.text.empty()) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(measure, &metrics);
        needed.bottom = metrics.tmHeight;
    }
    // The text grows up and to the right from the fixed corner: at 96 DPI, text 30 wide and 13
    // high takes {45, 152, 75, 165}.
    part.place = RECT{corner.left, corner.bottom - needed.bottom, corner.left + needed.right, corner.bottom};
}

RECT WindowlessParts::setText(int id, const std::string& text, HDC measure) {
    Part* part = find(id);
    if (!part || part->text == text) return RECT{};
    const RECT before = part->place;
    part->text = text;
    fit(*part, measure);
    // The old place is included so that a shorter text also erases what the longer one left.
    return unionOf(before, part->place);
}

RECT WindowlessParts::setProgress(int position) {
    // Clamped before comparing, so 150 on a full bar counts as no change.
    const int clamped = clampProgress(position);
    if (clamped == progress_) return RECT{};
    progress_ = clamped;
    for (const Part& part : parts_)
        if (part.row->kind == ControlKind::ProgressBar) return part.place;
    return RECT{};
}

bool WindowlessParts::shown(int id) const {
    const Part* part = find(id);
    return part && (part->row->pages & page_) != 0;
}

std::string WindowlessParts::text(int id) const {
    const Part* part = find(id);
    return part ? part->text : std::string();
}

RECT WindowlessParts::place(int id) const {
    const Part* part = find(id);
    return part ? part->place : RECT{};
}

int WindowlessParts::clickablePartAt(POINT point) const {
    // Backwards, topmost first: a click on a caption answers the caption's id, one on the pill
    // around it the picture's.
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part)
        if (takesClicks(part->row->kind) && (part->row->pages & page_) != 0 && PtInRect(&part->place, point))
            return part->row->id;
    return 0;
}

}  // namespace setup::win

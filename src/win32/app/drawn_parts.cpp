/*
 * Keeps the parts the window draws itself in one list, ordered from bottom to top, each with its
 * text and current place. The places start as the table's unscaled bounds, so setLook has to
 * supply the DPI and font before setText can measure properly. Changes to text or progress return
 * the area they touch, empty if nothing changed. Hit testing and the description read the same
 * list, and the current page decides which parts count as shown.
 */
#include "drawn_parts.h"

#include <algorithm>

#include "window_text_rules.h"

namespace setup::win {
namespace {

// The names outside tools have always known these parts by.
const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Background:
        case ControlKind::ButtonPicture:
            return "TImage";
        case ControlKind::Banner:
            return "TdxfLabel";
        case ControlKind::ButtonCaption:
        case ControlKind::PathCaption:
            return "TLabel";
        case ControlKind::ProgressBar:
            return "TProgressBar";
        default:
            return "";
    }
}

// Texts on one line of the description: no tab or line break.
std::string oneField(std::string text) {
    // Each such character becomes one space in the copy; the part keeps its own text.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

RECT unionOf(const RECT& a, const RECT& b) {
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

}  // namespace

DrawnParts::DrawnParts() : progress_(kProgressMin) {
    for (const ControlPlace& row : kWindowLayout)
        if (!isChildWindow(row.kind)) parts_.push_back(Part{&row, row.text, row.bounds});
    // Stable, so parts with equal stacking keep their order in the table.
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const Part& a, const Part& b) { return a.row->stacking < b.row->stacking; });
}

const DrawnParts::Part* DrawnParts::find(int id) const {
    for (const Part& part : parts_)
        if (part.row->id == id) return &part;
    return nullptr;
}

DrawnParts::Part* DrawnParts::find(int id) {
    return const_cast<Part*>(static_cast<const DrawnParts*>(this)->find(id));
}

void DrawnParts::setLook(const PartsLook& look, HDC measure) {
    look_ = look;
    for (Part& part : parts_) {
        part.place = scaled(part.row->bounds, look_.dpi);
        fit(part, measure);
    }
}

void DrawnParts::fit(Part& part, HDC measure) const {
    // The path caption fits its text; the table gives its bottom-left corner.
    if (part.row->kind != ControlKind::PathCaption) return;
    // Starts from the table's row and not from the part's last place, so repeated fitting never
    // shifts the corner.
    const RECT corner = scaled(part.row->bounds, look_.dpi);
    Selection font(measure, look_.pathCaptionFont);
    RECT needed{0, 0, 0, 0};
    DrawTextA(measure, part.text.c_str(), static_cast<int>(part.text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // An empty text takes the font's line height, leaving a place of zero width but normal height.
    if (part.text.empty()) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(measure, &metrics);
        needed.bottom = metrics.tmHeight;
    }
    // The text grows up and to the right: with the corner at (20, 100) and a text of 30 by 13, the
    // place is 20, 87, 50, 100.
    part.place = RECT{corner.left, corner.bottom - needed.bottom, corner.left + needed.right, corner.bottom};
}

RECT DrawnParts::setText(int id, const std::string& text, HDC measure) {
    Part* part = find(id);
    if (!part || part->text == text) return RECT{};
    const RECT before = part->place;
    part->text = text;
    fit(*part, measure);
    // Covers the old place too, so that a shorter text leaves no remains of the longer one once
    // this area is redrawn.
    return unionOf(before, part->place);
}

RECT DrawnParts::setProgress(int position) {
    // Compared after clamping, so a position beyond the range changes nothing once the end is
    // reached.
    const int clamped = clampProgress(position);
    if (clamped == progress_) return RECT{};
    progress_ = clamped;
    for (const Part& part : parts_)
        if (part.row->kind == ControlKind::ProgressBar) return part.place;
    return RECT{};
}

bool DrawnParts::shown(int id) const {
    const Part* part = find(id);
    return part && (part->row->pages & page_) != 0;
}

std::string DrawnParts::text(int id) const {
    const Part* part = find(id);
    return part ? part->text : std::string();
}

RECT DrawnParts::place(int id) const {
    const Part* part = find(id);
    return part ? part->place : RECT{};
}

int DrawnParts::clickablePartAt(POINT point) const {
    // Backwards through the list, so the topmost part under the point is met first.
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) {
        const MouseUse use = mouseUseOf(part->row->kind);
        if (use == MouseUse::None || (part->row->pages & page_) == 0 || !PtInRect(&part->place, point)) continue;
        // A part that uses the mouse but is no button ends the search with 0, and so covers any
        // button beneath it.
        return use == MouseUse::Button ? part->row->id : 0;
    }
    return 0;
}

std::string DrawnParts::describe() const {
    std::string lines;
    for (const Part& part : parts_) {
        const RECT& r = part.place;
        const int position = part.row->kind == ControlKind::ProgressBar ? progress_ : 0;
        // The field order is what the reading tool relies on; the fixed "1" and "0" are the
        // enabled and check fields. The id follows last, without a tab after it.
        for (const std::string& field :
             {std::string(kindName(part.row->kind)), oneField(part.text), std::to_string(shown(part.row->id) ? 1 : 0),
              std::string("1"), std::string("0"), std::to_string(position), std::to_string(r.left),
              std::to_string(r.top), std::to_string(r.right - r.left), std::to_string(r.bottom - r.top)})
            lines += field + '\t';
        lines += std::to_string(part.row->id) + '\n';
    }
    return lines;
}

}  // namespace setup::win

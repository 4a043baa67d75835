/*
 * Builds the table of places from left, top, width and height, and answers lookups by id and
 * questions of size. Lookups walk the table from its first row. The client size comes from the
 * same constant as the photograph's row, so the two cannot drift apart.
 */
#include "window_layout.h"

#include "control_ids.h"

namespace setup::win {
namespace {

// The right and bottom edges are exclusive, as Windows expects: box(80, 216, 91, 22) gives {80,
// 216, 171, 238}.
constexpr RECT box(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

constexpr RECT kClient = box(0, 0, 370, 250);
// The client area starts at 0, so its right edge is also its width.
constexpr int kWidth = kClient.right;
// The pill of Start, Exit and OK.
constexpr RECT pill(int left, int top) { return box(left, top, 91, 22); }

}  // namespace

// The banner's design-time text shows until a manifest has been loaded. The
// "Path:" label stands 3 pixels above the path box, its left edge on the box's.
const std::array<ControlPlace, 13> kWindowLayout = {{
    {ids::kBackground, ControlKind::Background, "", kClient, kEveryPage},
    {ids::kBanner, ControlKind::Banner, "Setup", box(0, 0, kWidth, 57), kEveryPage},
    {ids::kStartPicture, ControlKind::ButtonPicture, "", pill(80, 216), kReadyPage},
    {ids::kExitPicture, ControlKind::ButtonPicture, "", pill(200, 216), kReadyPage},
    {ids::kExitCaption, ControlKind::ButtonCaption, "Exit", box(213, 219, 68, 16), kReadyPage},
    {ids::kStartCaption, ControlKind::ButtonCaption, "Start", box(93, 219, 68, 16), kReadyPage},
    {ids::kOkPicture, ControlKind::ButtonPicture, "", pill(140, 208), kFinishedPage},
    {ids::kOkCaption, ControlKind::ButtonCaption, "OK", box(152, 211, 68, 16), kFinishedPage},
    {ids::kPathCaption, ControlKind::PathCaption, "Path:", box(45, 165, 0, 0), kEveryPage},
    {ids::kPathBox, ControlKind::PathBox, "", box(45, 168, 284, 21), kEveryPage},
    {ids::kProgressBar, ControlKind::ProgressBar, "", box(0, 240, kWidth, 10), kEveryPage},
    {ids::kInstallOption, ControlKind::Option, "Install", box(45, 80, 57, 18), kEveryPage},
    {ids::kUninstallOption, ControlKind::Option, "Uninstall", box(45, 104, 72, 18), kEveryPage},
}};

const ControlPlace& layoutRow(int id) {
    for (const ControlPlace& row : kWindowLayout)
        if (row.id == id) return row;
    // An id without a row gets the first one, the photograph's, so the reference is valid for any
    // id. Keep the background first in the table.
    return kWindowLayout.front();
}

SIZE sizeOf(const RECT& bounds) { return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top}; }

SIZE designClientSize() { return sizeOf(kClient); }

}  // namespace setup::win

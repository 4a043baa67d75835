#include "window_layout.h"

#include "control_ids.h"

namespace setup::win {
namespace {

constexpr RECT box(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

}  // namespace

// The banner's design-time text shows until a manifest has been loaded. The
// "Path:" label stands 3 pixels above the path box, its left edge on the box's.
const std::array<ControlPlace, 13> kWindowLayout = {{
    {ids::kBackground, ControlKind::Background, "", box(0, 0, 370, 250), 0, kEveryPage},
    {ids::kBanner, ControlKind::Banner, "Setup", box(0, 0, 370, 57), 1, kEveryPage},
    {ids::kStartPicture, ControlKind::ButtonPicture, "", box(80, 216, 91, 22), 2, kReadyPage},
    {ids::kExitPicture, ControlKind::ButtonPicture, "", box(200, 216, 91, 22), 3, kReadyPage},
    {ids::kExitCaption, ControlKind::ButtonCaption, "Exit", box(213, 219, 68, 16), 4, kReadyPage},
    {ids::kStartCaption, ControlKind::ButtonCaption, "Start", box(93, 219, 68, 16), 5, kReadyPage},
    {ids::kOkPicture, ControlKind::ButtonPicture, "", box(140, 208, 91, 22), 6, kFinishedPage},
    {ids::kOkCaption, ControlKind::ButtonCaption, "OK", box(152, 211, 68, 16), 7, kFinishedPage},
    {ids::kPathCaption, ControlKind::PathCaption, "Path:", box(45, 165, 0, 0), 8, kEveryPage},
    {ids::kPathBox, ControlKind::PathBox, "", box(45, 168, 284, 21), 9, kEveryPage},
    {ids::kProgressBar, ControlKind::ProgressBar, "", box(0, 240, 370, 10), 10, kEveryPage},
    {ids::kInstallOption, ControlKind::Option, "Install", box(45, 80, 57, 18), 11, kEveryPage},
    {ids::kUninstallOption, ControlKind::Option, "Uninstall", box(45, 104, 72, 18), 12, kEveryPage},
}};

const ControlPlace& layoutRow(int id) {
    for (const ControlPlace& row : kWindowLayout)
        if (row.id == id) return row;
    return kWindowLayout.front();
}

}  // namespace setup::win

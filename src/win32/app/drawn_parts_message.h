#pragma once
// How an outside tool reads the parts the main window draws itself (the
// photograph, the banner, the Start, Exit and OK pictures and captions, the
// "Path:" caption and the progress bar), which have no window of their own.
//
// The tool registers the message by name (RegisterWindowMessageA) and sends it
// to the main window with wParam = a window of its own. The main window answers
// by sending that window one WM_COPYDATA (dwData kDrawnPartsData) while the
// tool waits, then returns the number of parts it described (0: none sent).
// The data is ANSI text, one line a part, ended by "\n", fields separated by
// tabs, in stacking order, bottom first:
//
//   <kind> <text> <shown 0|1> <enabled 0|1> <check> <position> <x> <y> <width> <height> <id>
//
// <kind> is the name outside tools have always known the part by ("TImage",
// "TLabel", "TdxfLabel", "TProgressBar"); <check> is 0; <position> is the
// progress bar's position (0 for the others); the rectangle is in the main
// window's client coordinates; <id> is the part's number (control_ids.h).
// Texts never hold a tab or a line break.
//
// The window runs with administrator rights: on Windows only a tool of the same
// rights can send it this message (the window does not open its message
// filter), as for any other question to an elevated window.
#include <windows.h>

namespace setup::win {

constexpr const char* kDrawnPartsMessageName = "Setup.DescribeDrawnParts";
constexpr ULONG_PTR kDrawnPartsData = 0x53505254;  // "SPRT"

}  // namespace setup::win

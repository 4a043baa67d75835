#pragma once
// Where the window's parts lie, in one table: the only place any of their
// rectangles or sizes is written. The window draws, hit-tests, makes, shows
// and hides its parts from it, bottom row first; the photograph's row is the
// client area. This file and window_layout.cpp need nothing else of the
// window, so that outside tools can build them in.
#include <windows.h>

#include <array>

namespace setup::win {

enum class ControlKind {
    Background,     // the photograph
    Banner,         // the raised title text
    ButtonPicture,  // the pill of Start, Exit or OK
    ButtonCaption,  // the caption laid on a pill
    PathCaption,    // fits its text; `bounds` gives only its bottom-left corner
    PathBox,
    ProgressBar,
    Option,         // Install or Uninstall
};

// The pages a control shows on.
enum PageSet : unsigned {
    kReadyPage = 1u,
    kFinishedPage = 2u,
    kEveryPage = kReadyPage | kFinishedPage,
};

struct ControlPlace {
    int id;
    ControlKind kind;
    const char* text;  // the design-time text
    RECT bounds;       // client coordinates at 96 DPI
    unsigned pages;
};

// Bottom first: a row lies over the rows before it.
extern const std::array<ControlPlace, 13> kWindowLayout;

// The row of the part with this id (every id has one).
const ControlPlace& layoutRow(int id);

// The client area at 96 DPI: the photograph's rectangle.
SIZE designClientSize();
// The size of a row's rectangle.
SIZE sizeOf(const RECT& bounds);

// The path box and the options take the focus and the keyboard: they are
// child windows. The window draws every other part itself.
constexpr bool isChildWindow(ControlKind kind) { return kind == ControlKind::PathBox || kind == ControlKind::Option; }

// The pictures and captions of Start, Exit and OK take clicks; the photograph
// beneath them takes the mouse and does nothing with it, and the other drawn
// parts are see-through to it.
constexpr bool takesClicks(ControlKind kind) {
    return kind == ControlKind::ButtonPicture || kind == ControlKind::ButtonCaption;
}

}  // namespace setup::win

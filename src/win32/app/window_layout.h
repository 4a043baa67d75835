#pragma once
// Where the window's parts lie, in one table: the only place any of their
// rectangles is written. The window draws, hit-tests, makes, shows and hides
// its parts from it; outside tools read the same rectangles from the running
// window.
#include <windows.h>

#include <array>

namespace setup::win {

// The client area at 96 DPI.
constexpr int kDesignClientWidth = 370;
constexpr int kDesignClientHeight = 250;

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
    int stacking;      // 0 at the bottom; a higher one lies over a lower one
    unsigned pages;
};

extern const std::array<ControlPlace, 13> kWindowLayout;

// The row of the part with this id (every id has one).
const ControlPlace& layoutRow(int id);

// The path box and the options take the focus and the keyboard: they are
// child windows. The window draws every other part itself.
constexpr bool isChildWindow(ControlKind kind) { return kind == ControlKind::PathBox || kind == ControlKind::Option; }

// How a part takes the mouse.
enum class MouseUse {
    None,    // see-through to the mouse: clicks land on what lies beneath
    Inert,   // takes the mouse and does nothing with it
    Button,  // a click (with the hand cursor) is a click on it
    Toggle,  // a click is a click on it; the press also moves the focus there
};
constexpr MouseUse mouseUseOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Background:
            return MouseUse::Inert;
        case ControlKind::ButtonPicture:
        case ControlKind::ButtonCaption:
            return MouseUse::Button;
        case ControlKind::Option:
            return MouseUse::Toggle;
        default:
            return MouseUse::None;
    }
}

}  // namespace setup::win

#pragma once
// Where the window's controls lie, in one table: the only place any of their
// rectangles is written. The window creates, stacks, shows and hides its
// controls from it; outside tools read the same rectangles from the running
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

}  // namespace setup::win

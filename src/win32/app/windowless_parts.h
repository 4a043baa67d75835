#pragma once
// The parts of the main window that only show things or take clicks: the
// photograph, the banner, the Start, Exit and OK pictures and their captions,
// the "Path:" caption and the progress bar. They have no windows of their own:
// the main window draws them from the layout table, row after row, into one
// back buffer, and hit-tests clicks against the same rows, last row first.
#include <windows.h>

#include <string>
#include <vector>

#include "display_scale.h"
#include "gdi.h"
#include "window_layout.h"

namespace setup::win {

// What the parts are drawn with, at the window's scale; all owned by the
// window, which outlives its parts.
struct PartsLook {
    const DibSurface* photograph = nullptr;
    const DibSurface* pill = nullptr;
    HFONT bannerFont = nullptr;
    HFONT captionFont = nullptr;
    HFONT pathCaptionFont = nullptr;
    UINT dpi = kDesignDpi;
};

class WindowlessParts {
public:
    // Every drawn row of the table, with its design-time text, on the ready page.
    WindowlessParts();

    // New pictures, fonts or scale: the places are worked out again. `measure`
    // is a DC to measure the texts of parts that fit their text.
    void setLook(const PartsLook& look, HDC measure);
    // Each of these answers the client area to draw again (empty: nothing changed).
    RECT setText(int id, const std::string& text, HDC measure);
    RECT setProgress(int position);
    void showPage(unsigned page) { page_ = page; }

    bool has(int id) const { return find(id) != nullptr; }
    bool shown(int id) const;
    std::string text(int id) const;
    int progress() const { return progress_; }
    // Client coordinates at the current scale; empty for no such part.
    RECT place(int id) const;
    // The part a click at this client point lands on: the topmost shown part
    // that takes the mouse. 0 when it is none or the photograph, which takes
    // the mouse and does nothing with it.
    int clickablePartAt(POINT point) const;

    // Draws every shown part over `canvas`, which covers the client area.
    void paint(DibSurface& canvas) const;

private:
    struct Part {
        const ControlPlace* row;
        std::string text;
        RECT place;
    };
    const Part* find(int id) const;
    Part* find(int id);
    void fit(Part& part, HDC measure) const;

    std::vector<Part> parts_;  // in the table's order: bottom first
    PartsLook look_;
    unsigned page_ = kReadyPage;
    int progress_;
};

}  // namespace setup::win

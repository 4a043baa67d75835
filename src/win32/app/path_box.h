#pragma once
// The path box: a standard one-line EDIT control that shows a path or a
// progress text, never typed into (it starts disabled, and the engine only
// ever enables it). It keeps the window colour when disabled, since the
// system's disabled background would be the button-face colour, which is the
// window's see-through colour key.
#include <windows.h>

#include <string>

#include "child_control.h"

namespace setup::win {

class PathBox final : public ChildControl {
public:
    PathBox() = default;
    PathBox(const PathBox&) = delete;
    PathBox& operator=(const PathBox&) = delete;

    // ChildControl: empty, disabled.
    HWND make(HWND parent, const ControlPlace& row, const RECT& bounds) override;
    HWND handle() const override { return hwnd_; }
    HWND hwnd() const { return hwnd_; }

    std::string text() const;
    void setText(const std::string& text);
    void enable();

    // The parent's answer to WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC from the box.
    LRESULT colours(HDC dc) const;

private:
    HWND hwnd_ = nullptr;  // a child of the parent, destroyed with it
};

}  // namespace setup::win

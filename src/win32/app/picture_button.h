#pragma once
// A mouse-only button drawn as a picture with a caption label laid on it: the
// pair reads as one button, and a click on either part is a click on it. Each
// part tells the main window of its click with its own id.
#include <windows.h>

#include "picture_box.h"
#include "text_label.h"

namespace setup::win {

struct PictureButton {
    PictureBox picture;
    TextLabel caption;

    PictureButton(const DibSurface& pill, const TextLabelStyle& captionStyle)
        : picture(pill, PictureBox::Blend::Alpha, true), caption(captionStyle) {}

    bool owns(HWND window) const { return window == picture.hwnd() || window == caption.hwnd(); }
};

}  // namespace setup::win

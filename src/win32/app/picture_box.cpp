/*
 * Copies a picture into the control's canvas, or blends it pixel by pixel onto what the canvas
 * already holds. The picture is held by reference, so it must outlive the control.
 */
#include "picture_box.h"

#include <algorithm>
#include <cstdint>

#include "look.h"

namespace setup::win {
namespace {

constexpr const char* kClassName = "TImage";

// Source-over of one premultiplied pixel onto an opaque one.
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 255) return source;
    if (alpha == 0) return target;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (source >> shift) & 0xFF;
        const std::uint32_t t = (target >> shift) & 0xFF;
        // Adding 127 rounds the division to nearest. With alpha 128, source 64 and target 200 this
        // gives 64 + (200 * 127 + 127) / 255 = 164. The source isn't multiplied by alpha because
        // it already is.
        const std::uint32_t value = s + (t * (255 - alpha) + 127) / 255;
        result |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return result;
}

}  // namespace

HWND PictureBox::create(HWND parent, int id, const RECT& bounds, bool visible) {
    return createControl(kClassName, parent, id, "", bounds, visible ? WS_VISIBLE : 0);
}

Backdrop PictureBox::backdrop() const {
    // An opaque picture that fills the control needs nothing beneath it.
    RECT client{};
    GetClientRect(hwnd_, &client);
    // A picture smaller than the control leaves a strip that it doesn't paint, so even an opaque
    // one then needs what is beneath.
    const bool covers = picture_.width() >= client.right && picture_.height() >= client.bottom;
    return blend_ == Blend::Opaque && covers ? Backdrop::Own : Backdrop::WhatIsBeneath;
}

void PictureBox::paint(DibSurface& canvas) {
    // The smaller size limits both paths, so neither reads or writes past a surface.
    const int width = std::min(canvas.width(), picture_.width());
    const int height = std::min(canvas.height(), picture_.height());
    if (blend_ == Blend::Opaque) {
        BitBlt(canvas.dc(), 0, 0, width, height, picture_.dc(), 0, 0, SRCCOPY);
        return;
    }
    std::uint32_t* target = canvas.pixels();
    const std::uint32_t* source = picture_.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each surface is indexed by its own width, as the two may differ.
            std::uint32_t& pixel = target[y * canvas.width() + x];
            pixel = over(source[y * picture_.width() + x], pixel);
        }
    }
}

}  // namespace setup::win

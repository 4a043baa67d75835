/*
 * Keeps a memory DC and a 32-bit bitmap together as one surface, made and torn down as a pair, and
 * reuses it while the requested size stays the same.
 */
#include "gdi.h"

namespace setup::win {

DibSurface::DibSurface(int width, int height) : width_(width), height_(height) { make(); }

DibSurface::~DibSurface() { release(); }

void DibSurface::remake(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    make();
}

void DibSurface::make() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc_ = CreateCompatibleDC(nullptr);
    // pixels_ is set only when both handles exist, so valid() answers for the whole surface.
    if (bitmap_ && dc_) {
        oldBitmap_ = SelectObject(dc_, bitmap_.get());
        pixels_ = static_cast<std::uint32_t*>(bits);
    }
}

void DibSurface::release() {
    if (dc_) {
        // GDI does not delete a bitmap that is still selected into a DC, so the displaced one goes
        // back first.
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    dc_ = nullptr;
    oldBitmap_ = nullptr;
    pixels_ = nullptr;
    bitmap_.reset();
}

DibSurface* BackBuffer::sized(int width, int height) {
    // A surface that failed still records its size, so asking for that size again returns null
    // without a new attempt.
    if (!surface_ || surface_->width() != width || surface_->height() != height) {
        surface_.reset();  // the old one goes first: never two at a time
        surface_ = std::make_unique<DibSurface>(width, height);
    }
    return surface_->valid() ? surface_.get() : nullptr;
}

}  // namespace setup::win

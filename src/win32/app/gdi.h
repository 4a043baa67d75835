#pragma once
// Small owners for GDI handles: each releases exactly what it took, on every
// path, and puts back what it displaced.
#include <windows.h>

#include <cstdint>
#include <memory>

namespace setup::win {

// Any GDI object made by a Create... call (font, brush, bitmap).
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    void reset() {
        if (handle_) DeleteObject(handle_);
        handle_ = nullptr;
    }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;

// Selects an object into a device context for one scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// GetDC / ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A top-down 32-bit DIB section selected into its own memory DC: the pixels are
// reachable as 0xAARRGGBB words (blue in the low byte), row after row.
class DibSurface {
public:
    // No size: nothing is made until remake.
    DibSurface() = default;
    DibSurface(int width, int height);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // A new surface of another size in place of this one (its pixels unset);
    // whoever holds a reference to this surface sees the new one.
    void remake(int width, int height);

    bool valid() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_; }
    // Finishes pending GDI drawing before the pixels are read or written.
    std::uint32_t* pixels() {
        GdiFlush();
        return pixels_;
    }
    const std::uint32_t* pixels() const {
        GdiFlush();
        return pixels_;
    }

private:
    void make();
    void release();

    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    Bitmap bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// A control's off-screen surface, kept from one paint to the next and made
// anew only when the control's size changes.
class BackBuffer {
public:
    // A surface of exactly this size, or null when none can be made.
    DibSurface* sized(int width, int height);

private:
    std::unique_ptr<DibSurface> surface_;
};

}  // namespace setup::win

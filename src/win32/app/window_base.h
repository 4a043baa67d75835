#pragma once
// One C++ object per window: the object is handed over at WM_NCCREATE and every
// message goes to its handleMessage. The window procedure is an exception
// barrier: what a handler throws is shown by the error handler, and the window
// goes on with the next message.
#include <windows.h>

#include <string>

#include "message_boxes.h"

namespace setup::win {

struct WindowClassDescription {
    const char* name;
    WNDPROC procedure;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

// Registers the class once per process; later calls do nothing.
void registerWindowClass(const WindowClassDescription& windowClass);

template <class Derived>
class WindowBase {
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    ~WindowBase() = default;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            self = static_cast<Derived*>(create->lpCreateParams);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            if (self) self->hwnd_ = window;
        } else {
            self = reinterpret_cast<Derived*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcA(window, message, wParam, lParam);
        LRESULT result = 0;
        try {
            result = self->handleMessage(message, wParam, lParam);
        } catch (...) {
            reportCurrentException(window);
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }

    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;  // set at WM_NCCREATE, cleared at WM_NCDESTROY, here only
};

// Destroys a window when its owner goes, unless it has gone already. It reads
// the window's own handle, which the procedure clears when the window goes.
// Declared as the last member of its window's class, it runs first, so the
// window's last messages still find every other member in place.
class WindowOwner {
public:
    explicit WindowOwner(const HWND& window) : window_(window) {}
    ~WindowOwner() {
        if (window_) DestroyWindow(window_);
    }
    WindowOwner(const WindowOwner&) = delete;
    WindowOwner& operator=(const WindowOwner&) = delete;

private:
    const HWND& window_;
};

// Text of a window as std::string.
std::string windowText(HWND window);

}  // namespace setup::win

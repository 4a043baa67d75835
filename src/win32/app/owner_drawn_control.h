#pragma once
// What every control the window draws itself has in common: a window of its
// own class, a back buffer that each paint renders into, the click that tells
// the parent (WM_COMMAND with BN_CLICKED, as a standard button does), text and
// font (WM_SETTEXT and WM_SETFONT, as standard controls take them), and the
// DPI it is drawn at. A control supplies only what it draws (paint) and, where
// it has them, its own messages.
//
// The control class (CRTP) may supply, besides `void paint(DibSurface&)`:
//   void onClicked()                          instead of telling the parent
//   void onContentChanged()                   after its text or font changed
//   bool handleOwnMessage(UINT, WPARAM, LPARAM, LRESULT&)
//                                             its own messages, seen first
#include <windows.h>

#include <string>

#include "click_tracker.h"
#include "display_scale.h"
#include "gdi.h"
#include "look.h"
#include "message_params.h"
#include "window_base.h"
#include "window_layout.h"

namespace setup::win {

template <class Derived>
class OwnerDrawnControl : public WindowBase<Derived> {
public:
    // Draws again (new pictures or a new scale).
    void redraw() const { InvalidateRect(this->hwnd_, nullptr, FALSE); }

protected:
    explicit OwnerDrawnControl(MouseUse mouse) : mouse_(mouse) {}
    ~OwnerDrawnControl() = default;

    HWND createControl(const char* className, HWND parent, int id, const char* text, const RECT& bounds,
                       DWORD style) {
        registerWindowClass({className, &WindowBase<Derived>::procedure});
        return createChildWindow(className, text, style, bounds, parent, id, static_cast<Derived*>(this));
    }

    HFONT font() const { return font_; }
    // The scale to draw at: design pixels times dpi() / kDesignDpi.
    UINT dpi() const { return windowDpi(this->hwnd_); }

    // The hooks' defaults.
    void onClicked() { notifyParentOfClick(this->hwnd_); }
    void onContentChanged() {}
    bool handleOwnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

private:
    friend class WindowBase<Derived>;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        Derived& self = static_cast<Derived&>(*this);
        const HWND window = this->hwnd_;
        LRESULT result = 0;
        if (handlePaintMessage(window, message, wParam, result, buffer_,
                               [&self](DibSurface& canvas) { self.paint(canvas); }))
            return result;
        if (self.handleOwnMessage(message, wParam, lParam, result)) return result;
        if (mouse_ == MouseUse::Button && showHandCursor(message, result)) return result;
        if (mouse_ == MouseUse::Button || mouse_ == MouseUse::Toggle) {
            if (mouse_ == MouseUse::Toggle && message == WM_LBUTTONDOWN) SetFocus(window);
            bool clicked = false;
            if (click_.handle(window, message, lParam, clicked)) {
                if (clicked) self.onClicked();
                return 0;
            }
        }
        switch (message) {
            case WM_SETTEXT:
                result = this->defaultHandling(message, wParam, lParam);
                self.onContentChanged();
                redraw();
                return result;
            case WM_SETFONT:
                font_ = reinterpret_cast<HFONT>(wParam);
                self.onContentChanged();
                if (LOWORD(lParam)) redraw();
                return 0;
            case WM_GETFONT:
                return reinterpret_cast<LRESULT>(font_);
            case WM_ENABLE:
                result = this->defaultHandling(message, wParam, lParam);
                redraw();
                return result;
            case WM_NCHITTEST:
                if (mouse_ == MouseUse::None) return HTTRANSPARENT;
                return this->defaultHandling(message, wParam, lParam);
            default:
                return this->defaultHandling(message, wParam, lParam);
        }
    }

    MouseUse mouse_;
    HFONT font_ = nullptr;  // owned by the window, which outlives its controls
    ClickTracker click_;
    BackBuffer buffer_;
};

}  // namespace setup::win

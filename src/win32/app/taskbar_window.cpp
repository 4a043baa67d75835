#include "taskbar_window.h"

#include "message_boxes.h"

namespace setup::win {
namespace {
constexpr const char* kClassName = "TApplication";
}

HWND TaskbarWindow::create(HICON icon, HICON smallIcon) {
    registerWindowClass({kClassName, &TaskbarWindow::procedure, nullptr, nullptr, icon, smallIcon});
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    return CreateWindowExA(0, kClassName, applicationTitle().c_str(),
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                           nullptr, nullptr, GetModuleHandleA(nullptr), this);
}

void TaskbarWindow::show() {
    // Shown without activation: the main window takes the focus.
    if (hwnd_) SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT TaskbarWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            // Activated from the taskbar: the focus belongs to the main window, or
            // to the message box it shows.
            if (mainWindow_ && IsWindowVisible(mainWindow_)) {
                const HWND target = GetLastActivePopup(mainWindow_);
                if (IsWindowEnabled(target)) SetFocus(target);
            }
            return 0;
        case WM_CLOSE:
            // Closing from the taskbar is a close request to the main window.
            if (mainWindow_) PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup::win

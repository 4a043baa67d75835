#pragma once
// The application's own window: a visible window of no size that owns the main
// window and carries the application title, so that the title (not the main
// window's caption) is the taskbar text. Minimising the main window minimises
// this one, which hides the main window with it; restoring it from the taskbar
// brings the main window back and gives it the focus.
#include <windows.h>

#include "window_base.h"

namespace setup::win {

class ApplicationWindow : public WindowBase<ApplicationWindow> {
public:
    ApplicationWindow() = default;
    ~ApplicationWindow();

    HWND create(HICON icon, HICON smallIcon);
    void setMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    void show();

private:
    friend class WindowBase<ApplicationWindow>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND mainWindow_ = nullptr;
};

}  // namespace setup::win

#pragma once
// The application's own window: a visible window of no size that owns the main
// window and carries the application title, so that the title (not the main
// window's caption) is the taskbar text. Minimising the main window minimises
// this one, which hides the main window with it; restoring it from the taskbar
// brings the main window back and gives it the focus.
#include <windows.h>

#include "window_base.h"

namespace setup::win {

class TaskbarWindow : public WindowBase<TaskbarWindow> {
public:
    HWND create(HICON icon, HICON smallIcon);
    void setMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    void show();

private:
    friend class WindowBase<TaskbarWindow>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND mainWindow_ = nullptr;
    WindowOwner owner_{hwnd_};  // last: the window goes first
};

}  // namespace setup::win

#include "window_base.h"

namespace setup::win {

void registerWindowClass(const WindowClassDescription& windowClass) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(instance, windowClass.name, &existing)) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowClass.procedure;
    wc.hInstance = instance;
    wc.hCursor = windowClass.cursor ? windowClass.cursor : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = windowClass.background;
    wc.hIcon = windowClass.icon;
    wc.hIconSm = windowClass.smallIcon;
    wc.lpszClassName = windowClass.name;
    RegisterClassExA(&wc);
}

HWND createChildWindow(const char* className, const char* text, DWORD style, const RECT& bounds,
                       HWND parent, int id, void* self) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), self);
}

}  // namespace setup::win

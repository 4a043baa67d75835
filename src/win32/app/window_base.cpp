/*
 * Registers window classes and reads a window's text for the windows built on WindowBase.
 */
#include "window_base.h"

namespace setup::win {

void registerWindowClass(const WindowClassDescription& windowClass) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    // A name already registered in this module keeps its first description; a later one with other
    // icons or another procedure is ignored.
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

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    // One extra character holds the terminating null: a length of 5 takes a buffer of 6, cut back
    // to the 5 copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

}  // namespace setup::win

// The demo application that the demo package installs: one small window that
// says it is running, so that whoever (or whatever) started it can see so.
#include <windows.h>

namespace {

constexpr char kClassName[] = "SetupDemoApplication";
constexpr char kCaption[] = "Demo application";
constexpr char kMessage[] = "Demo application is running";
// The size of the client area; WinMain adds the frame and caption around it.
constexpr int kWidth = 320;
constexpr int kHeight = 120;

LRESULT CALLBACK demoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        RECT client{};
        // The label is sized once, at creation. That is enough because the window style has no
        // sizing border or maximize box.
        GetClientRect(hwnd, &client);
        // A static control keeps the message as window text, readable from outside.
        CreateWindowExA(0, "STATIC", kMessage, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0,
                        client.right, client.bottom, hwnd, nullptr,
                        reinterpret_cast<LPCREATESTRUCTA>(lParam)->hInstance, nullptr);
        // Zero lets creation go on; -1 would destroy the window and make CreateWindowExA return
        // null.
        return 0;
    }
    case WM_DESTROY:
        // Posts the WM_QUIT that ends the loop in WinMain; without it the process would live on
        // with no window.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = demoWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour used as a class brush must be passed as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass)) return 1;

    RECT frame{0, 0, kWidth, kHeight};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    AdjustWindowRect(&frame, style, FALSE);
    // AdjustWindowRect moves left and top below zero, so the width is a difference: -3 to 323
    // gives 326.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HWND window = CreateWindowExA(0, kClassName, kCaption, style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    // GetMessageA returns 0 for WM_QUIT and -1 on an error, so testing for more than zero ends the
    // loop on both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

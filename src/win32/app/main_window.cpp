#include "main_window.h"

#include "control_ids.h"
#include "look.h"
#include "message_params.h"
#include "pictures.h"

namespace setup {
namespace {

constexpr const char* kClassName = "TForm1";
constexpr const char* kCaption = "Installer - Uninstaller";
// The banner's design-time caption, shown until a manifest has been loaded.
constexpr const char* kDesignTimeBanner = "Setup";
constexpr int kClientWidth = 370;
constexpr int kClientHeight = 250;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_LAYERED;
constexpr int kOptionGroup = 1;

RECT bounds(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

win::TextLabelStyle captionLabelStyle(HFONT font) {
    win::TextLabelStyle style;
    style.font = font;
    style.textColour = win::colour::black;
    style.transparent = true;
    style.centred = true;
    style.clickable = true;
    return style;
}

win::TextLabelStyle pathLabelStyle(HFONT font) {
    win::TextLabelStyle style;
    style.font = font;
    style.textColour = win::colour::navy;
    style.transparent = false;
    style.useKeyColour = true;  // the label's background is see-through
    style.autoSize = true;
    return style;
}

win::GlyphCheckBoxStyle optionStyle(HFONT font) {
    win::GlyphCheckBoxStyle style;
    style.font = font;
    style.textColour = win::colour::yellow;
    style.background = win::colour::black;
    style.group = kOptionGroup;
    return style;
}

// Places a freshly made control on top of those made before it.
void raiseToTop(HWND control) {
    if (control) SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

MainWindow::MainWindow(Win32Platform& platform)
    : platform_(platform),
      backgroundPicture_(win::kBackgroundWidth, win::kBackgroundHeight),
      pillPicture_(win::kButtonWidth, win::kButtonHeight),
      defaultFont_(win::makeFont("MS Sans Serif", 11, true)),
      bannerFont_(win::makeFont("Arial", 24, true)),
      captionFont_(win::makeFont("MS Sans Serif", 13, true)),
      pathFont_(win::makeFont("MS Sans Serif", 11, false)),
      background_(backgroundPicture_, win::PictureBox::Blend::Opaque, false),
      banner_(bannerFont_.get(), win::colour::lime),
      startButton_(pillPicture_, captionLabelStyle(captionFont_.get())),
      exitButton_(pillPicture_, captionLabelStyle(captionFont_.get())),
      okButton_(pillPicture_, captionLabelStyle(captionFont_.get())),
      pathCaption_(pathLabelStyle(defaultFont_.get())),
      installOption_(optionStyle(defaultFont_.get())),
      uninstallOption_(optionStyle(defaultFont_.get())) {
    const COLORREF key = win::keyColour();
    win::drawBackgroundPicture(backgroundPicture_, key);
    win::drawButtonPicture(pillPicture_, key);
}

MainWindow::~MainWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    win::forgetSolidBrushes();  // no control paints any more
}

bool MainWindow::create(HWND owner, HICON icon, HICON smallIcon) {
    // No class brush: WM_ERASEBKGND paints the face in the key colour.
    win::registerWindowClass({kClassName, &MainWindow::procedure, nullptr, nullptr, icon, smallIcon});
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    if (!CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                         GetModuleHandleA(nullptr), this))
        return false;
    SetLayeredWindowAttributes(hwnd_, win::keyColour(), 0, LWA_COLORKEY);
    platform_.setOwnerWindow(hwnd_);
    createControls();
    runHandler(&MainWindow::loadSettingsOnCreation);
    return hwnd_ != nullptr;
}

void MainWindow::createControls() {
    background_.create(hwnd_, ids::kBackground, bounds(0, 0, 370, 250), true);
    raiseToTop(banner_.create(hwnd_, ids::kBanner, kDesignTimeBanner, bounds(0, 0, 370, 57)));
    raiseToTop(startButton_.picture.create(hwnd_, ids::kStartPicture, bounds(80, 216, 91, 22), true));
    raiseToTop(exitButton_.picture.create(hwnd_, ids::kExitPicture, bounds(200, 216, 91, 22), true));
    raiseToTop(exitButton_.caption.create(hwnd_, ids::kExitCaption, "Exit", bounds(213, 219, 68, 16), true));
    raiseToTop(startButton_.caption.create(hwnd_, ids::kStartCaption, "Start", bounds(93, 219, 68, 16), true));
    raiseToTop(okButton_.picture.create(hwnd_, ids::kOkPicture, bounds(140, 208, 91, 22), false));
    raiseToTop(okButton_.caption.create(hwnd_, ids::kOkCaption, "OK", bounds(152, 211, 68, 16), false));

    // The path box's caption label sits 3 pixels above it and fits its text.
    const RECT pathBox = bounds(45, 168, 284, 21);
    const HWND label = pathCaption_.create(hwnd_, ids::kPathCaption, "Path:", bounds(45, 0, 0, 0), true);
    raiseToTop(label);
    RECT labelSize{};
    GetClientRect(label, &labelSize);
    SetWindowPos(label, nullptr, pathBox.left, pathBox.top - 3 - labelSize.bottom, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    raiseToTop(pathBox_.create(hwnd_, ids::kPathBox, pathBox, pathFont_.get()));

    raiseToTop(progressBar_.create(hwnd_, ids::kProgressBar, bounds(0, 240, 370, 10)));
    raiseToTop(installOption_.create(hwnd_, ids::kInstallOption, "Install", bounds(45, 80, 57, 18), true));
    raiseToTop(uninstallOption_.create(hwnd_, ids::kUninstallOption, "Uninstall", bounds(45, 104, 72, 18), false));
}

void MainWindow::show() {
    if (!hwnd_) return;
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    // The first control in tab order that can take the focus: the Install
    // option (the disabled path box comes before it).
    SetFocus(installOption_.hwnd());
}

bool MainWindow::handleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !hwnd_) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const HWND focus = GetFocus();
    const HWND from = focus && IsChild(hwnd_, focus) ? focus : nullptr;
    const HWND next = GetNextDlgTabItem(hwnd_, from, GetKeyState(VK_SHIFT) < 0);
    if (next) SetFocus(next);
    return true;
}

void MainWindow::onSystemColoursChanged() {
    // The key colour follows the button-face colour: redraw the pictures so
    // that none of their pixels is the new key, and make the brushes anew.
    const COLORREF key = win::keyColour();
    SetLayeredWindowAttributes(hwnd_, key, 0, LWA_COLORKEY);
    win::drawBackgroundPicture(backgroundPicture_, key);
    win::drawButtonPicture(pillPicture_, key);
    win::forgetSolidBrushes();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // From a control; the IDOK/IDCANCEL the system sends alone are ignored.
            if (win::commandControl(lParam)) onControlClicked(win::commandId(wParam));
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (win::colourControl(lParam) == pathBox_.hwnd()) return pathBox_.colours(win::messageDC(wParam));
            return defaultHandling(message, wParam, lParam);
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(hwnd_, &client);
            win::fillWithKey(win::messageDC(wParam), client);
            return 1;
        }
        case WM_ACTIVATE:
            if (win::isDeactivation(wParam)) {
                const HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus)) focusBeforeDeactivation_ = focus;
            }
            return defaultHandling(message, wParam, lParam);
        case WM_SETFOCUS:
            // Coming back to the window: the focus returns to the control that had it.
            if (focusBeforeDeactivation_ && IsWindow(focusBeforeDeactivation_) &&
                IsWindowEnabled(focusBeforeDeactivation_) && IsWindowVisible(focusBeforeDeactivation_))
                SetFocus(focusBeforeDeactivation_);
            return 0;
        case WM_SYSCOMMAND:
            if (win::systemCommand(wParam) == SC_MINIMIZE && GetWindow(hwnd_, GW_OWNER)) {
                // The application window carries the taskbar button: minimise it.
                ShowWindow(GetWindow(hwnd_, GW_OWNER), SW_MINIMIZE);
                return 0;
            }
            return defaultHandling(message, wParam, lParam);
        case WM_CLOSE:
            closeWindow();
            return 0;
        case WM_SYSCOLORCHANGE:
            onSystemColoursChanged();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup

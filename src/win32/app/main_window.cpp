#include "main_window.h"

#include "control_ids.h"
#include "look.h"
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

TForm1::TForm1(Win32Platform& platform)
    : platform_(platform),
      backgroundPicture_(win::kBackgroundWidth, win::kBackgroundHeight),
      buttonPicture_(win::kButtonWidth, win::kButtonHeight),
      defaultFont_(win::makeFont("MS Sans Serif", 11, true)),
      titleFont_(win::makeFont("Arial", 24, true)),
      captionFont_(win::makeFont("MS Sans Serif", 13, true)),
      pathFont_(win::makeFont("MS Sans Serif", 11, false)),
      Background(backgroundPicture_, win::PictureBox::Blend::Opaque, false),
      Title(titleFont_.get(), win::colour::lime),
      OK(buttonPicture_, win::PictureBox::Blend::Alpha, true),
      Cancel(buttonPicture_, win::PictureBox::Blend::Alpha, true),
      CancelLab(captionLabelStyle(captionFont_.get())),
      StartLab(captionLabelStyle(captionFont_.get())),
      Finish(buttonPicture_, win::PictureBox::Blend::Alpha, true),
      FinishLab(captionLabelStyle(captionFont_.get())),
      PathLabel(pathLabelStyle(defaultFont_.get())),
      RadioButton1(optionStyle(defaultFont_.get())),
      RadioButton2(optionStyle(defaultFont_.get())) {
    const COLORREF key = win::keyColour();
    win::drawBackgroundPicture(backgroundPicture_, key);
    win::drawButtonPicture(buttonPicture_, key);
    pathBoxBrush_ = win::Brush(CreateSolidBrush(win::avoidKey(GetSysColor(COLOR_WINDOW))));
}

TForm1::~TForm1() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool TForm1::create(HWND owner, HICON icon, HICON smallIcon) {
    win::registerWindowClass({kClassName, &TForm1::procedure, nullptr, GetSysColorBrush(COLOR_BTNFACE), icon, smallIcon});
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    if (!CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                         GetModuleHandleA(nullptr), this))
        return false;
    SetLayeredWindowAttributes(hwnd_, win::keyColour(), 0, LWA_COLORKEY);
    platform_.setOwnerWindow(hwnd_);
    createControls();
    runHandler(&TForm1::FormCreate);
    return hwnd_ != nullptr;
}

void TForm1::createControls() {
    Background.create(hwnd_, ids::kBackground, bounds(0, 0, 370, 250), true);
    raiseToTop(Title.create(hwnd_, ids::kTitle, kDesignTimeBanner, bounds(0, 0, 370, 57)));
    raiseToTop(OK.create(hwnd_, ids::kOk, bounds(80, 216, 91, 22), true));
    raiseToTop(Cancel.create(hwnd_, ids::kCancel, bounds(200, 216, 91, 22), true));
    raiseToTop(CancelLab.create(hwnd_, ids::kCancelLab, "Exit", bounds(213, 219, 68, 16), true));
    raiseToTop(StartLab.create(hwnd_, ids::kStartLab, "Start", bounds(93, 219, 68, 16), true));
    raiseToTop(Finish.create(hwnd_, ids::kFinish, bounds(140, 208, 91, 22), false));
    raiseToTop(FinishLab.create(hwnd_, ids::kFinishLab, "OK", bounds(152, 211, 68, 16), false));

    // The path box's caption label sits 3 pixels above it and fits its text.
    const RECT pathBox = bounds(45, 168, 284, 21);
    const HWND label = PathLabel.create(hwnd_, ids::kPathLabel, "Path:", bounds(45, 0, 0, 0), true);
    raiseToTop(label);
    RECT labelSize{};
    GetClientRect(label, &labelSize);
    SetWindowPos(label, nullptr, pathBox.left, pathBox.top - 3 - labelSize.bottom, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Path = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DISABLED | ES_AUTOHSCROLL,
                           pathBox.left, pathBox.top, pathBox.right - pathBox.left, pathBox.bottom - pathBox.top,
                           hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kPath)), GetModuleHandleA(nullptr),
                           nullptr);
    raiseToTop(Path);
    SendMessageA(Path, WM_SETFONT, reinterpret_cast<WPARAM>(pathFont_.get()), FALSE);

    raiseToTop(ProgressBar1.create(hwnd_, ids::kProgressBar1, bounds(0, 240, 370, 10)));
    raiseToTop(RadioButton1.create(hwnd_, ids::kRadioButton1, "Install", bounds(45, 80, 57, 18), true));
    raiseToTop(RadioButton2.create(hwnd_, ids::kRadioButton2, "Uninstall", bounds(45, 104, 72, 18), false));
}

void TForm1::show() {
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
    SetFocus(RadioButton1.hwnd());
}

bool TForm1::handleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !hwnd_) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const HWND focus = GetFocus();
    const HWND from = focus && IsChild(hwnd_, focus) ? focus : nullptr;
    const HWND next = GetNextDlgTabItem(hwnd_, from, GetKeyState(VK_SHIFT) < 0);
    if (next) SetFocus(next);
    return true;
}

void TForm1::onSystemColoursChanged() {
    // The key colour follows the button-face colour: redraw the pictures so
    // that none of their pixels is the new key.
    const COLORREF key = win::keyColour();
    SetLayeredWindowAttributes(hwnd_, key, 0, LWA_COLORKEY);
    win::drawBackgroundPicture(backgroundPicture_, key);
    win::drawButtonPicture(buttonPicture_, key);
    pathBoxBrush_ = win::Brush(CreateSolidBrush(win::avoidKey(GetSysColor(COLOR_WINDOW))));
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam) onCommand(LOWORD(wParam));  // from a control; IDOK/IDCANCEL alone are ignored
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            // The path box keeps the window colour when disabled: a button-face
            // background would be see-through.
            const auto dc = reinterpret_cast<HDC>(wParam);
            const bool enabled = IsWindowEnabled(reinterpret_cast<HWND>(lParam)) != FALSE;
            SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            SetBkColor(dc, win::avoidKey(GetSysColor(COLOR_WINDOW)));
            return reinterpret_cast<LRESULT>(pathBoxBrush_.get());
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(hwnd_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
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
            if ((wParam & 0xFFF0) == SC_MINIMIZE && GetWindow(hwnd_, GW_OWNER)) {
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

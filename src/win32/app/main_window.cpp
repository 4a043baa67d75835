#include "main_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control_ids.h"
#include "display_scale.h"
#include "message_params.h"
#include "paint_tools.h"
#include "pictures.h"
#include "startup_trace.h"
#include "window_accessible.h"
#include "window_placement.h"

namespace setup {
namespace {

constexpr const char* kClassName = "TForm1";
constexpr const char* kCaption = "Installer - Uninstaller";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_LAYERED;
// Posted to the window by its first paint: what can wait runs once the window
// is drawn and its message loop runs.
constexpr UINT kFirstPaintDone = WM_APP + 2;

// A surface of the row's size at this scale.
SIZE scaledSize(int id, UINT dpi) {
    const SIZE design = win::sizeOf(win::layoutRow(id).bounds);
    return SIZE{win::scaled(design.cx, dpi), win::scaled(design.cy, dpi)};
}

void fitSurface(win::DibSurface& surface, SIZE size) {
    if (surface.width() != size.cx || surface.height() != size.cy) surface.remake(size.cx, size.cy);
}

}  // namespace

MainWindow::MainWindow(Win32Platform& platform, RunSession& session, WindowStart start)
    : platform_(platform),
      session_(session),
      start_(start),
      installOption_(start.checked == SetupMode::Install),
      uninstallOption_(start.checked == SetupMode::Uninstall),
      // The last row first: each new child window goes below those made
      // before it, so they stack as their rows say with no reordering (each
      // is a round trip to the window system under Wine).
      children_{{{&uninstallOption_, &win::layoutRow(ids::kUninstallOption)},
                 {&installOption_, &win::layoutRow(ids::kInstallOption)},
                 {&pathBox_, &win::layoutRow(ids::kPathBox)}}} {}

MainWindow::~MainWindow() {
    // The window goes right after (owner_): then no control paints any more.
    win::forgetSolidBrushes();
}

bool MainWindow::create(const WindowHandles& handles) {
    // No class brush: each paint fills the face in the key colour.
    win::registerWindowClass({kClassName, &MainWindow::procedure, nullptr, nullptr, handles.icon, handles.smallIcon});
    const SIZE client = win::designClientSize();
    const RECT designFrame = win::frameAround(client.cx, client.cy, kStyle, kExStyle, win::kDesignDpi);
    if (!CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         designFrame.right - designFrame.left, designFrame.bottom - designFrame.top, handles.owner,
                         nullptr, GetModuleHandleA(nullptr), this))
        return false;
    SetLayeredWindowAttributes(hwnd_, win::keyColour(), 0, LWA_COLORKEY);
    platform_.setOwnerWindow(hwnd_);
    // The scale is the window's own: that of the monitor it was made on.
    dpi_ = win::windowDpi(hwnd_);
    const RECT frame = win::frameAround(win::scaled(client.cx, dpi_), win::scaled(client.cy, dpi_), kStyle, kExStyle, dpi_);
    // At the design scale it already has its size: each move or resize of a
    // window costs the start a round trip to the window system under Wine.
    if (!EqualRect(&frame, &designFrame))
        SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    win::traceStartup("main window made");
    makeScaledResources();
    win::traceStartup("pictures drawn");
    createChildren();
    win::traceStartup("child windows made");
    runHandler(&MainWindow::loadSettingsOnCreation);
    win::traceStartup("settings loaded");
    return hwnd_ != nullptr;
}

void MainWindow::makeScaledResources() {
    defaultFont_ = win::makeFont("MS Sans Serif", win::scaled(11, dpi_), true);  // "Path:" and the options
    bannerFont_ = win::makeFont("Arial", win::scaled(24, dpi_), true);
    captionFont_ = win::makeFont("MS Sans Serif", win::scaled(13, dpi_), true);
    pathFont_ = win::makeFont("MS Sans Serif", win::scaled(11, dpi_), false);
    fitSurface(backgroundPicture_, scaledSize(ids::kBackground, dpi_));
    fitSurface(pillPicture_, scaledSize(ids::kStartPicture, dpi_));
    drawPictures();
    const win::WindowDC measure(hwnd_);
    drawnParts_.setLook({&backgroundPicture_, &pillPicture_, bannerFont_.get(), captionFont_.get(), defaultFont_.get(), dpi_},
                        measure.get());
}

void MainWindow::drawPictures() {
    const COLORREF key = win::keyColour();
    win::drawBackgroundPicture(backgroundPicture_, key);
    win::drawButtonPicture(pillPicture_, key);
}

HFONT MainWindow::fontFor(win::ControlKind kind) const {
    return kind == win::ControlKind::PathBox ? pathFont_.get() : defaultFont_.get();
}

void MainWindow::createChildren() {
    for (const Child& child : children_) {
        child.control->make(hwnd_, *child.row, win::scaled(child.row->bounds, dpi_));
        child.control->setFont(fontFor(child.row->kind));
    }
}

void MainWindow::applyScale() {
    makeScaledResources();
    for (const Child& child : children_) {
        child.control->setFont(fontFor(child.row->kind));
        child.control->place(hwnd_, win::scaled(child.row->bounds, dpi_));
    }
}

void MainWindow::showPage(unsigned page) {
    drawnParts_.showPage(page);
    for (const Child& child : children_) child.control->show((child.row->pages & page) != 0);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void MainWindow::redrawArea(const RECT& area) {
    if (!IsRectEmpty(&area)) InvalidateRect(hwnd_, &area, FALSE);
}

void MainWindow::paintFrame(win::DibSurface& canvas) const {
    // The face is key-coloured, see-through where no part covers it. The
    // child windows are clipped out of the window's own painting.
    win::fillWithKey(canvas.dc(), RECT{0, 0, canvas.width(), canvas.height()});
    drawnParts_.paint(canvas);
}

void MainWindow::onDpiChanged(UINT dpi, const RECT& suggested) {
    // Moved to a monitor of another scale: the system's rectangle for the
    // window, and fonts, pictures and places made anew for the new scale.
    dpi_ = dpi;
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyScale();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::show(std::function<void()> afterFirstPaint) {
    if (!hwnd_) return;
    afterFirstPaint_ = std::move(afterFirstPaint);
    const UINT dpiBefore = dpi_;
    centreOnPointerMonitor();
    // Moved onto a monitor of another scale, the window has taken its size there.
    if (dpi_ != dpiBefore) centreOnPointerMonitor();
    win::traceStartup("main window placed");
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    win::traceStartup("ShowWindow");
    UpdateWindow(hwnd_);
    win::traceStartup("first paint");
    PostMessageA(hwnd_, kFirstPaintDone, 0, 0);
    // The first control in tab order that can take the focus: the Install
    // option (the disabled path box comes before it).
    SetFocus(installOption_.hwnd());
}

void MainWindow::onFirstPaintDone() {
    win::traceStartup("message loop");
    if (afterFirstPaint_) std::exchange(afterFirstPaint_, nullptr)();
    win::traceStartup("after the first paint");
    win::writeStartupTrace();
    // Passive: Start as if clicked, once the window is drawn.
    if (start_.passive) onStartClicked();
}

void MainWindow::centreOnPointerMonitor() {
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    const POINT origin = win::centredOnPointerMonitor(SIZE{frame.right - frame.left, frame.bottom - frame.top});
    SetWindowPos(hwnd_, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::onSystemColoursChanged() {
    // The key colour follows the button-face colour: redraw the pictures so
    // that none of their pixels is the new key, and make the brushes anew.
    SetLayeredWindowAttributes(hwnd_, win::keyColour(), 0, LWA_COLORKEY);
    drawPictures();
    win::forgetSolidBrushes();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(win::decodeCommand(wParam, lParam));
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (win::colourControl(lParam) == pathBox_.hwnd()) return pathBox_.colours(win::messageDC(wParam));
            return defaultHandling(message, wParam, lParam);
        case WM_ERASEBKGND:
        case WM_PAINT: {
            // Into the frame's back buffer, then onto the screen, as the
            // window's own controls paint.
            LRESULT result = 0;
            win::handlePaintMessage(hwnd_, message, wParam, result, frame_,
                                    [this](win::DibSurface& canvas) { paintFrame(canvas); });
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            onMouseButton(message, win::mousePoint(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            click_.cancel();
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == hwnd_ && showCursor(lParam)) return TRUE;
            return defaultHandling(message, wParam, lParam);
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
        case WM_DPICHANGED:
            onDpiChanged(win::newDpi(wParam), win::suggestedWindowRect(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
            onSystemColoursChanged();
            return 0;
        case kFirstPaintDone:
            onFirstPaintDone();
            return 0;
        case WM_GETOBJECT:
            return answerGetObject(wParam, lParam);
        case WM_DESTROY:
            win::disconnectWindowAccessible(accessible_.get());
            PostQuitMessage(0);
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace setup

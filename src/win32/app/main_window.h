#pragma once
// The main window: its controls and pages, the window operations the engine
// calls, and the event handlers that run the engine's procedures.
//
// Outside tools find the window by its class names: the window "TForm1", the
// path box "Edit", the Install and Uninstall options "TdxfCheckBox". Every
// other part is drawn by the window itself and read from outside through the
// window's accessible object (main_window_accessible.cpp).
#include <windows.h>

#include <oleacc.h>

#include <array>
#include <functional>
#include <string>

#include "accessible_parts.h"
#include "com_ptr.h"
#include "display_scale.h"
#include "click_tracker.h"
#include "gdi.h"
#include "message_params.h"
#include "option_check_box.h"
#include "path_box.h"
#include "run_session.h"
#include "setup_settings.h"
#include "setup_view.h"
#include "win32_platform.h"
#include "window_base.h"
#include "window_layout.h"
#include "window_start.h"
#include "windowless_parts.h"

namespace setup {

// The windows and icons the main window is made with.
struct WindowHandles {
    HWND owner = nullptr;  // the taskbar window
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

class MainWindow final : public win::WindowBase<MainWindow>, public SetupView, private win::AccessibleParts {
public:
    // The handlers run the engine through `session`; `start` says which option
    // is checked and whether Start runs by itself once the window is drawn.
    MainWindow(Win32Platform& platform, RunSession& session, WindowStart start = {});
    ~MainWindow() override;

    // Creates the window and its controls, then loads the settings; the
    // window is not shown yet. False when the window could not be made.
    bool create(const WindowHandles& handles);
    // Centres the window on the monitor that holds the mouse pointer and shows
    // it on the ready page. What the first paint does not need (`afterFirstPaint`)
    // waits until the window is drawn and reads its messages.
    void show(std::function<void()> afterFirstPaint = {});
    // The thread's message loop, until the window has closed and the end was
    // asked for; the program's exit code.
    int runMessageLoop();

    // SetupView
    void setBannerText(const std::string& text) override;
    void setPathText(const std::string& text) override;
    void setPathLabel(const std::string& text) override;
    void enablePathBox() override;
    int progress() override;
    void setProgress(int position) override;
    void processPendingEvents() override;
    void showFinishedPage() override;
    void showMessage(const std::string& text) override;
    void beep() override;
    bool isChecked(SetupMode option) override;
    void closeWindow() override;
    void terminateApplication() override;

private:
    friend class win::WindowBase<MainWindow>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // AccessibleParts: what a screen reader is told (main_window_accessible.cpp).
    long partCount() const override;
    win::AccessiblePart part(long child) const override;
    bool doDefaultAction(long child) override;
    HWND window() const override;
    // The picture of a push-button part (Start, Exit, OK); 0 for other parts.
    int buttonPicture(long child) const;
    RECT screenPlace(int drawnPart) const;
    LRESULT answerGetObject(WPARAM wParam, LPARAM lParam);
    // The child windows, made and placed from their layout rows at the
    // window's scale; the drawn parts' places and looks at the same scale.
    void createChildren();
    void applyScale();
    void showPage(unsigned page);
    // Draws again what a drawn part's change touched.
    void redrawArea(const RECT& area);
    void setPartText(int part, const std::string& text);
    // A child window's font.
    HFONT fontFor(win::ControlKind kind) const;
    // Fonts and pictures at the window's scale.
    void makeScaledResources();
    void drawPictures();
    void centreOnPointerMonitor();
    void onFirstPaintDone();
    // The whole client area: the key-coloured face and the drawn parts.
    void paintFrame(win::DibSurface& canvas) const;

    // Clicks on the drawn parts: a press and a release on the same part that
    // takes clicks, the part found from the table's last row up.
    void onMouseButton(UINT message, POINT point);
    // The hand over the parts that take clicks.
    bool showCursor(LPARAM lParam);
    // The drawn part under a mouse message of the window; 0 for none.
    int clickedPartOf(const MSG& message) const;
    // A click on an option that checked it clears the other one.
    void keepOneOptionChecked(const win::OptionCheckBox& clicked, win::OptionCheckBox& other);

    void onCommand(const win::Command& command);
    // What a click on a drawn part does: Start and Exit by either part, OK's
    // picture closes, OK's caption runs the finish action.
    void onPartClicked(int part);
    void onSystemColoursChanged();
    void onDpiChanged(UINT dpi, const RECT& suggested);

    // What the buttons' clicks do. Exit and the OK picture close the window
    // the same way.
    void onStartClicked();
    void onCloseClicked();
    void onOkClicked();

    // The event handlers, each run behind the error barrier.
    void loadSettingsOnCreation();
    void runCheckedProcedures();
    void runFinishAction();
    void closeOnly();

    // Runs one handler behind the error barrier. A close asked for while any
    // handler runs takes effect once the outermost one has returned, so the
    // window is never destroyed under a running procedure.
    void runHandler(void (MainWindow::*handler)());
    // The one way a message is handed on, from the main loop and from the
    // events a running procedure pumps.
    void deliver(const MSG& message);
    // Input that a running procedure must not see: clicks and Space on Start
    // and on the options.
    bool ignoredWhileRunning(const MSG& message) const;
    // Keyboard navigation given to the window before dispatching: Tab and
    // Shift+Tab move the focus among the tab stops.
    bool handleDialogKey(const MSG& message);

    Win32Platform& platform_;
    RunSession& session_;
    const WindowStart start_;
    SetupSettings settings_;
    int runningHandlers_ = 0;
    bool closeRequested_ = false;
    HWND focusBeforeDeactivation_ = nullptr;
    UINT dpi_ = win::kDesignDpi;
    std::function<void()> afterFirstPaint_;

    // Pictures and fonts outlive the controls that show them; both are made
    // anew at the window's scale.
    win::DibSurface backgroundPicture_;
    win::DibSurface pillPicture_;
    win::Font defaultFont_;  // the window's font: "Path:" and the options
    win::Font bannerFont_;
    win::Font captionFont_;
    win::Font pathFont_;

    // The parts the window draws itself, and the frame they are drawn into.
    win::WindowlessParts drawnParts_;
    win::BackBuffer frame_;
    win::ClickTracker click_;

    // The child windows (their places: window_layout.cpp), one array of them
    // with their rows.
    win::PathBox pathBox_;
    win::OptionCheckBox installOption_;
    win::OptionCheckBox uninstallOption_;
    struct Child {
        win::ChildControl* control;
        const win::ControlPlace* row;
    };
    std::array<Child, 3> children_;

    // Made on a screen reader's first question; cut off when the window goes.
    ComPtr<IAccessible> accessible_;

    win::WindowOwner owner_{hwnd_};  // last: the window goes first
};

}  // namespace setup

#pragma once
// The main window: its controls and pages, the window operations the engine
// calls, and the event handlers that run the engine's procedures.
#include <windows.h>

#include <string>

#include "gdi.h"
#include "glyph_check_box.h"
#include "label_3d.h"
#include "picture_box.h"
#include "progress_bar.h"
#include "setup_settings.h"
#include "setup_view.h"
#include "text_label.h"
#include "win32_platform.h"
#include "window_base.h"

namespace setup {

class TForm1 final : public win::WindowBase<TForm1>, public SetupView {
public:
    explicit TForm1(Win32Platform& platform);
    ~TForm1() override;

    // Creates the window and its controls (owned by `owner`), then runs the
    // creation handler; the window is not shown yet. False when the window
    // could not be made.
    bool create(HWND owner, HICON icon, HICON smallIcon);
    // Centres the window on the desktop and shows it on the ready page.
    void show();
    // Keyboard navigation the message loop must give the window before
    // dispatching: Tab and Shift+Tab move the focus among the tab stops.
    bool handleDialogKey(const MSG& message);

    // SetupView
    void setBannerText(const std::string& text) override;
    std::string pathText() override;
    void setPathText(const std::string& text) override;
    void setPathLabel(const std::string& text) override;
    void enablePathBox() override;
    int progress() override;
    void setProgress(int position) override;
    void processPendingEvents() override;
    void showFinishedPage() override;
    void showMessage(const std::string& text) override;
    void beep() override;
    SetupMode selectedMode() override;
    void closeWindow() override;
    void terminateApplication() override;

private:
    friend class win::WindowBase<TForm1>;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void onCommand(int id);
    void onSystemColoursChanged();

    // The event handlers.
    void FormCreate();
    void OKClick();
    void StartLabClick();
    void CancelClick();
    void CancelLabClick();
    void FinishLabClick();
    void FinishClick();

    // Runs one handler behind the error barrier. A close asked for while any
    // handler runs takes effect once the outermost one has returned, so the
    // window is never destroyed under a running procedure.
    void runHandler(void (TForm1::*handler)());
    // Input that a running procedure must not see: clicks and Space on Start
    // and on the options.
    bool ignoredWhileRunning(const MSG& message) const;

    Win32Platform& platform_;
    SetupSettings settings_;
    int runningHandlers_ = 0;
    bool closeRequested_ = false;
    HWND focusBeforeDeactivation_ = nullptr;

    // Pictures and fonts outlive the controls that show them.
    win::DibSurface backgroundPicture_;
    win::DibSurface buttonPicture_;
    win::Font defaultFont_;  // the window's font: "Path:" and the options
    win::Font titleFont_;
    win::Font captionFont_;
    win::Font pathFont_;
    win::Brush pathBoxBrush_;

    // The controls, bottom of the stacking order first.
    win::PictureBox Background;
    win::Label3D Title;
    win::PictureBox OK;
    win::PictureBox Cancel;
    win::TextLabel CancelLab;
    win::TextLabel StartLab;
    win::PictureBox Finish;
    win::TextLabel FinishLab;
    win::TextLabel PathLabel;
    HWND Path = nullptr;  // a standard EDIT control
    win::ProgressBar ProgressBar1;
    win::GlyphCheckBox RadioButton1;
    win::GlyphCheckBox RadioButton2;
};

}  // namespace setup

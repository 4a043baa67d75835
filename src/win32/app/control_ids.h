#pragma once
// The child-window ids of the main window, for the window itself and for
// outside tools that find its controls (GetDlgItem, GetDlgCtrlID). Window
// classes: "TForm1" (the main window), "TImage" (pictures and picture
// buttons), "TdxfLabel" (the banner), "TLabel" (caption labels and the path
// label), "Edit" (the path box), "TProgressBar", "TdxfCheckBox" (the options).
// The ids stay clear of IDOK and IDCANCEL, which the system sends on its own.
namespace setup::ids {

constexpr int kBackground = 100;
constexpr int kTitle = 101;
constexpr int kOk = 102;  // the Start picture button
constexpr int kCancel = 103;  // the Exit picture button
constexpr int kCancelLab = 104;  // "Exit"
constexpr int kStartLab = 105;  // "Start"
constexpr int kFinish = 106;  // the OK picture button of the finished page
constexpr int kFinishLab = 107;  // "OK"
constexpr int kPathLabel = 108;  // "Path:" above the path box
constexpr int kPath = 109;  // the path box (an EDIT control)
constexpr int kProgressBar1 = 110;
constexpr int kRadioButton1 = 111;  // "Install"
constexpr int kRadioButton2 = 112;  // "Uninstall"

}  // namespace setup::ids

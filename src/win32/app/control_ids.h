#pragma once
// The ids of the main window's parts: the child windows' ids (GetDlgItem,
// GetDlgCtrlID, which outside tools read too) and the drawn parts' numbers.
// They stay clear of IDOK and IDCANCEL, which the system sends on its own.
namespace setup::ids {

constexpr int kBackground = 100;
constexpr int kBanner = 101;
constexpr int kStartPicture = 102;
constexpr int kExitPicture = 103;
constexpr int kExitCaption = 104;  // "Exit"
constexpr int kStartCaption = 105;  // "Start"
constexpr int kOkPicture = 106;  // the finished page's button
constexpr int kOkCaption = 107;  // "OK"
constexpr int kPathCaption = 108;  // "Path:" above the path box
constexpr int kPathBox = 109;
constexpr int kProgressBar = 110;
constexpr int kInstallOption = 111;
constexpr int kUninstallOption = 112;

}  // namespace setup::ids

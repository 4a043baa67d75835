#pragma once
// The application title and the program's message boxes: every box carries the
// title as its caption.
#include <windows.h>

#include <string>

namespace setup::win {

// The program file's name without folder and extension, every character after
// the first lower-cased ("Setup" for "SETUP.EXE"). It is also the taskbar text.
std::string titleForProgramPath(const std::string& programPath);
const std::string& applicationTitle();

// The simple message box: no icon, one OK button.
void showPlainMessage(HWND owner, const std::string& text);

// The default error handler's box: error icon, one OK button, the full-stop rule.
void showErrorMessage(HWND owner, const std::string& message);

// Shows the exception being handled (inside a catch block) in the error box.
// Nothing escapes from it.
void reportCurrentException(HWND owner) noexcept;

}  // namespace setup::win

#pragma once
// What loading checks in the manifest's header, and what install and uninstall
// check before they act. Setup.exe runs with administrator rights, so every
// path the manifest names is used with full rights: the install folder and the
// main program are refused at load when they could lead anywhere else.
#include <cstddef>
#include <string>

#include "setup_settings.h"
#include "setup_view.h"

namespace setup {

// The longest folder path the 8-bit folder functions take.
constexpr std::size_t kLongestInstallFolder = 248;

// True for an absolute folder below a drive or share root ("C:\Apps\Demo\",
// "\\server\share\Demo"), at most kLongestInstallFolder characters, without
// control characters, without a ":" past the drive, and without a component of
// only dots (which could climb back to the root). "\" and "/" both separate.
// The trailing "\" is not required: without it, names are appended as they are.
bool isValidInstallFolder(const std::string& line);

// Raise "'X' is not a valid install folder" / "'X' is not a valid program file
// name" for a line that may not be used. A blank main program (a manifest of
// four lines, or a line that holds only a Ctrl-Z) gives an empty file list and
// is allowed, as before.
void checkInstallFolderLine(const std::string& line);
void checkMainProgramLine(const std::string& line);

// True when the settings loaded completely; otherwise tells the user so.
// Install and uninstall act only on such settings: with a missing or half-read
// manifest they would write shortcuts named ".lnk" and folders named by nothing.
bool settingsReady(const SetupSettings& settings, SetupView& view);

}  // namespace setup

#pragma once
// What loading checks in the manifest's header, and what install and uninstall
// check before they act. Setup.exe runs with administrator rights, so every
// path the manifest names is used with full rights: the install folder and the
// main program are refused at load when they could lead anywhere else.
#include <string>

#include "setup_settings.h"
#include "setup_view.h"
#include "system_folders_role.h"

namespace setup {

// True for an install folder the path rules accept (installFolderProblem)
// that ends with its separator: an absolute folder below a drive or share root
// ("C:\Apps\Demo\", "\\server\share\Demo\"; a share is refused after, as
// another machine's). Names are appended to the folder as they are, so
// without the trailing "\" they would land beside it: "C:\Pro" and
// "gram.exe" make C:\Program.exe.
bool isValidInstallFolder(const std::string& line);

// Raise "'X' is not a valid install folder" / "'X' is not a valid program file
// name" for a line that may not be used. A blank main program (a manifest of
// four lines, or a line that holds only spaces or a Ctrl-Z) gives an empty file
// list and is allowed: it loads as an empty MainExe.
void checkInstallFolderLine(const std::string& line);
void checkMainProgramLine(const std::string& line);

// True when the install folder, resolved the way Windows resolves it, is the
// Windows folder or lies below it, or is one of the shared roots (Program
// Files, ProgramData, Users, the profile ...). Installing there would mix the
// application's files with the system's, uninstall would delete them again, and
// the shortcuts and OK would start system programs with full rights.
bool isSystemFolder(const std::string& installFolder, SystemFolders& systemFolders);
// Raises "'X' is not a valid install folder" for such a folder.
void checkNotSystemFolder(const std::string& installFolder, SystemFolders& systemFolders);

// True when the install folder lies on another machine: below a share root
// ("\\server\share\") or on a network drive. Files installed there come from
// and go to a machine the package chose, with the administrator's credentials.
bool isNetworkFolder(const std::string& installFolder, SystemFolders& systemFolders);
// True when the folder's root is a share's ("\\server\share\", "//host/C$/"):
// what can be told from the spelling alone, without asking the machine.
bool isBelowShareRoot(const std::string& folder);
// Raises "'X' is not a valid install folder" for such a folder.
void checkNotNetworkFolder(const std::string& installFolder, SystemFolders& systemFolders);

// True when the settings loaded completely; otherwise tells the user so.
// Install and uninstall act only on such settings: with a missing or half-read
// manifest they would write shortcuts named ".lnk" and folders named by nothing.
// Every procedure begins here, so the run's ending counts it from here on.
bool settingsReady(const SetupSettings& settings, SetupView& view);

}  // namespace setup

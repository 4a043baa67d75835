#pragma once
// Starting a program as the signed-in user from an elevated program: the
// desktop shell (Explorer) runs with the user's own rights, so a program it
// starts does not inherit this program's administrator token.
#include <string>

#include "token_rights.h"

namespace setup {

// Asks the desktop shell to "open" the file (ANSI path) in the working folder
// with a normal window. False when no desktop shell answers (none runs, or it
// runs as another user), `shellMayStart` refuses the process that owns its
// window (see processRunsAsPlainUser), or it refused; the caller then starts
// the file some other way. Needs the calling thread in a COM apartment.
bool openThroughDesktopShell(const std::string& file, const std::string& workingFolder, ShellCheck shellMayStart);

}  // namespace setup

#pragma once
// Starting a program as the signed-in user without asking the desktop shell:
// with the token of the process that owns the desktop's shell window. That
// process (Explorer, or whatever took its place) runs as the user, so a
// program started with its token has the user's rights, not this program's.
#include <string>

#include "token_rights.h"

namespace setup {

// Starts the program file (ANSI path) in the working folder with a normal
// window, with a copy of the shell window owner's token. False where the
// desktop has no shell window, `shellMayStart` refuses its process (see
// processRunsAsPlainUser), its process or token cannot be opened, or the
// start fails.
bool startWithShellWindowOwnersToken(const std::string& file, const std::string& workingFolder,
                                     ShellCheck shellMayStart);

}  // namespace setup

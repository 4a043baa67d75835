#pragma once
// Starting the installed application as the signed-in user: this program runs
// with administrator rights, and a program it started as itself would have
// them too (a Startup shortcut's program, say, run elevated at every OK).
#include <optional>
#include <string>

#include "program_role.h"

namespace setup {

// Starts the file by the first route that answers: the desktop shell, then the
// token of the shell window's owner, then this program's own start, but that
// one only when this program runs without elevation. Nothing when none
// answers: the application is then not started, and nothing is said.
std::optional<StartRoute> startAsSignedInUser(Programs& programs, const std::string& file,
                                              const std::string& workingFolder);

}  // namespace setup

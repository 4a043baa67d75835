#pragma once
// The words setupcheck uses for each problem kind of Setup.exe's path rules.
// The rules themselves are the engine's (path_rules.h): nothing here decides
// whether a path is refused, only how the refusal reads.
#include <string>

#include "path_rules.h"

namespace setupcheck {

// Why Windows refuses or changes one name: "is empty", "holds the character
// '<'", "ends in a dot, which Windows drops from names", "is the reserved
// device name CON" ... "" for PathProblem::None.
std::string nameProblemText(setup::PathProblem problem, const std::string& name);

// Why Setup.exe refuses a file-list entry or a main program.
std::string entryProblemText(setup::PathProblem problem);

// Why Setup.exe refuses an install folder (the problem installFolderProblem gave).
std::string installFolderProblemText(setup::PathProblem problem, const std::string& folder);

}  // namespace setupcheck

#pragma once
// Which file-list entries may be copied or deleted: only those that name a file
// under the folder they are joined to (entryProblem in path_rules.h). The same
// rule checks the main program (line 5) at load, the program name for the
// shortcuts, and every entry that setupcheck reads, so the three can never
// disagree.
#include <string>

#include "path_rules.h"

namespace setup {

inline bool isAcceptedEntry(std::string_view entry) { return entryProblem(entry) == PathProblem::None; }

// True for a name that Windows keeps as one file or folder name inside the
// folder it is joined to, exactly as written: an accepted entry with no
// separator, no reserved character, no trailing dot or space (Windows would
// drop them, so "Notes " would name a folder "Notes") and no device name, and
// not "." either.
bool isPlainName(const std::string& name);

}  // namespace setup

/*
 * A name passes only when all three separate checks accept it.
 */
#include "entry_rules.h"


namespace setup {

bool isPlainName(const std::string& name) {
    return isAcceptedEntry(name) && nameProblem(name) == PathProblem::None && !isDotsOnly(name);
}

}  // namespace setup

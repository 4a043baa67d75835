#pragma once
// The full path of the running program file.
#include <string>

namespace setup::win {

// "" when Windows cannot say.
std::string runningProgramPath();

}  // namespace setup::win

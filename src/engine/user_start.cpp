#include "user_start.h"

namespace setup {

std::optional<StartRoute> startAsSignedInUser(Programs& programs, const std::string& file,
                                              const std::string& workingFolder) {
    for (const StartRoute route : {StartRoute::DesktopShell, StartRoute::ShellWindowOwner})
        if (programs.startAs(route, file, workingFolder)) return route;
    // Asked only now: where the shell routes exist, this program's own rights
    // do not matter.
    if (!programs.runsElevated() && programs.startAs(StartRoute::ThisProgram, file, workingFolder))
        return StartRoute::ThisProgram;
    return std::nullopt;
}

}  // namespace setup

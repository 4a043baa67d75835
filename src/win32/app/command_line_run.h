#pragma once
// A run as the command line asks for it: the usage, the log, the folder the
// manifest is looked for in, the shortcuts' folders, then the window or the
// quiet run, and the exit code.
#include <functional>
#include <string>

#include "run_session.h"
#include "win32_platform.h"
#include "window_start.h"

namespace setup::win {

// Opens the window and runs it until it closes; the run's exit code. The log
// is the run's, for what happens before the window is there.
using WindowRun = std::function<int(Win32Platform&, RunSession&, RunLog&, WindowStart)>;

int runFromCommandLine(const std::string& commandLine, const WindowRun& runWindow);

}  // namespace setup::win

#pragma once
// How the window starts, from the command line: the option checked, and
// whether it runs Start by itself and closes at the end (passive).
#include "setup_view.h"

namespace setup {

struct WindowStart {
    SetupMode checked = SetupMode::Install;
    bool passive = false;
};

}  // namespace setup

#pragma once
// The program's command line:
//   Setup.exe [/install | /uninstall] [/quiet | /passive] [/allusers] [/log FILE]
// Switches are case-insensitive, begin with "/" or "-" and come in any order.
#include <string>
#include <vector>

#include "setup_view.h"

namespace setup {

enum class Attendance {
    Clicked,  // the window, driven by clicks
    Passive,  // the window shows the progress; nothing waits for a click
    Quiet,    // no window and no message box
};

struct StartRequest {
    // False for an unknown switch, a missing FILE or two switches that exclude
    // each other: the run ends at once with the bad-command-line code.
    bool valid = true;
    bool usage = false;       // /?: the usage text, nothing else
    bool anySwitch = false;   // the manifest is then looked for beside the program file
    // The option checked when the window opens (Install without a choice).
    SetupMode mode = SetupMode::Install;
    Attendance attendance = Attendance::Clicked;
    bool allUsers = false;
    std::string logFile;  // "" for no log
};

// The arguments after the program's own name, split as the C run-time splits
// a Windows command line: blanks separate, double quotes group, and a
// backslash escapes a quote only when it stands right before one.
std::vector<std::string> splitCommandLine(const std::string& line);
// The same arguments with the program's name (the first) left out.
std::vector<std::string> argumentsOf(const std::string& commandLine);

StartRequest parseStartRequest(const std::vector<std::string>& arguments);

// What /? shows.
extern const char* const kUsageText;

}  // namespace setup

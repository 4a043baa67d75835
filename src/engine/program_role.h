#pragma once
// The programs role: starting other programs, and knowing this one's file.
#include <string>

namespace setup {

class Programs {
public:
    virtual ~Programs() = default;

    // Asks the shell to "open" the file: no parameters, no working folder, a
    // normal window, the main window as owner.
    virtual bool shellOpen(const std::string& file) = 0;
    // Starts a program (a batch file runs through the command interpreter,
    // with its AutoRun commands and delayed expansion switched off) with a
    // hidden window, in the given working folder, without waiting for it. A
    // batch file's input stays open, with nothing to read, until the platform
    // object goes (the program keeps it to its end): reading it waits for that. Raises
    // the I/O error when the program cannot be started.
    virtual void startHidden(const std::string& program, const std::string& workingFolder) = 0;
    // Full path of the running program file.
    virtual std::string programFilePath() = 0;
};

}  // namespace setup

#pragma once
// The programs role: starting other programs, and knowing this one's file.
#include <string>

namespace setup {

// How shellOpen started a program: handed to the desktop shell, which starts
// it as the signed-in user (without this program's administrator rights) and
// tells of a failure itself; started by this program itself (no desktop shell
// answered); or not at all.
enum class ShellStart { NotStarted, AsSignedInUser, AsThisProgram };

class Programs {
public:
    virtual ~Programs() = default;

    // Asks the shell to "open" the file in the working folder: no parameters,
    // a normal window, the main window as owner. The desktop shell starts it
    // where it answers; otherwise this program's own shell does.
    virtual ShellStart shellOpen(const std::string& file, const std::string& workingFolder) = 0;
    // Starts a program (a batch file runs through the command interpreter,
    // with its AutoRun commands and delayed expansion switched off) with a
    // hidden window, in the given working folder, without waiting for it. A
    // batch file's input stays open, with nothing to read, until the platform
    // object goes (the program keeps it to its end): reading it waits for that. Raises
    // the I/O error when the program cannot be started.
    virtual void startHidden(const std::string& program, const std::string& workingFolder) = 0;
    // Full path of the running program file.
    virtual std::string programFilePath() = 0;
    // The system folder ("C:\Windows\system32"); "" when it cannot be had.
    virtual std::string systemFolder() = 0;
};

}  // namespace setup

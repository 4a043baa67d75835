#pragma once
// The programs role: starting other programs, and knowing this one's file.
#include <string>

namespace setup {

// The ways of starting a program with the signed-in user's rights rather than
// this program's administrator token: asking the desktop shell (Explorer),
// which runs as the user; with the token of the process that owns the
// desktop's shell window; or this program's own start, which gives the
// user's rights only when this program runs without elevation.
enum class StartRoute { DesktopShell, ShellWindowOwner, ThisProgram };

class Programs {
public:
    virtual ~Programs() = default;

    // Starts the file in the working folder by that route, with a normal
    // window and no parameters (the shells "open" it; a token starts it as a
    // program). True when it started; a failure is no error.
    virtual bool startAs(StartRoute route, const std::string& file, const std::string& workingFolder) = 0;
    // True when this program's token holds administrator rights, and
    // whenever that cannot be told.
    virtual bool runsElevated() = 0;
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

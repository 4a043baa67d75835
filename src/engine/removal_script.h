// The batch script that removes the setup program and its folder once the
// program has ended: it cannot delete its own file while it runs.
#pragma once
#include <string>
#include <vector>

namespace setup {

extern const char* const kRemovalScriptPath;  // "c:\uninstall.bat"

// What the script deletes: one program file and the folder that holds it.
struct RemovalTarget {
    std::string programFile;
    std::string folder;  // no trailing "\" except for a drive root such as "C:\"
};

// The running program file and its folder when that file lies directly in the
// install folder; otherwise the setup program kept in the install folder and
// that folder, so that the script never deletes a copy somewhere else (the
// user's own download, say).
RemovalTarget removalTargetFor(const std::string& runningProgram, const std::string& installDir);

// What the user is told when the script could not be made (`reason`, the
// error's text) and the target is left to the next restart of Windows.
std::string restartRemovalMessage(const RemovalTarget& target, const std::string& reason);

// How often the script tries to delete the program file, a second apart:
// about a minute in all, far longer than a program takes to end, and short
// enough that a file that can never go does not keep the script running.
constexpr int kRemovalScriptTries = 60;

// The pause program of the system folder ("C:\Windows\system32" ->
// "C:\Windows\system32\timeout.exe"), named by its full path so that no
// folder searched before the system one (the script's current folder, the
// search path) decides what runs; "" when the system folder is unknown.
std::string pauseProgramIn(const std::string& systemFolder);

// The script's lines, without their line ends: wait until its input ends
// (the setup program started it with a pipe it holds until its end; run by
// hand, the script waits for Enter), then try to delete the program file until
// it is gone, at most `tries` times with a pause of a second between tries,
// then remove the folder (only succeeds when empty) and delete the script. The
// pause (`pauseProgram`, see pauseProgramIn; it reads the hidden console)
// needs no network; where it is missing or "", the tries still end. Every "%"
// of a path is doubled, because the command interpreter expands "%...%" even
// inside double quotes; the paths are otherwise written as given, in the batch
// code page.
std::vector<std::string> removalScriptLines(const RemovalTarget& target, const std::string& pauseProgram,
                                            int tries = kRemovalScriptTries);

}  // namespace setup

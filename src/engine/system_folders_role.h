#pragma once
// The system-folders role: where the machine keeps its own folders, which
// drives lie on other machines, and a path
// spelt out the way Windows resolves it, so that a manifest cannot name one of
// those folders in another spelling.
#include <string>
#include <vector>

namespace setup {

class SystemFolders {
public:
    virtual ~SystemFolders() = default;

    // The Windows folder (every spelling the system gives for it): neither it
    // nor any folder below it may hold an application.
    virtual std::vector<std::string> windowsFolders() = 0;
    // Folders shared by everyone that may hold applications' folders but never
    // be one: the roots of Program Files, Program Files (x86), ProgramData,
    // Users and the user's profile. Folders the system does not have are left out.
    virtual std::vector<std::string> sharedRoots() = 0;
    // The absolute form of the path as Windows resolves it: against the current
    // directory, "." and ".." resolved, "/" read as "\", trailing dots and
    // spaces dropped, and short 8.3 names of the levels that exist replaced by
    // their long names. The path as given when it has no such form.
    virtual std::string resolvedPath(const std::string& path) = 0;
    // True when the drive root ("N:\") is a network drive: its folders lie on
    // another machine.
    virtual bool isNetworkDrive(const std::string& driveRoot) = 0;
};

}  // namespace setup

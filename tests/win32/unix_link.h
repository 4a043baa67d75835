#pragma once
// Unix symbolic links made from the Linux side, as a user of a Wine prefix
// makes them: Wine 8's CreateSymbolicLink reports success and makes nothing.
// Wine shows a Unix link to a folder to Windows programs as a reparse point,
// and one to a file as the plain file it leads to (no reparse attribute).
// Wine runs a Unix program when CreateProcess is given one, so /bin/ln does
// the work.
#include <string>

namespace setup_test {

// The Unix path of a Windows path ("" where Wine cannot say, or on Windows).
std::string unixPathOf(const std::string& windowsPath);

// Makes `linkPath` a symbolic link to `targetPath` (both Windows paths);
// true once the link is there (waited for: the Unix program's process handle
// cannot be waited on).
bool makeUnixSymlink(const std::string& linkPath, const std::string& targetPath);

// Removes the link itself (never what it leads to), so that a test folder
// holding one can be removed; true once it is gone.
bool removeUnixSymlink(const std::string& linkPath);

}  // namespace setup_test

#pragma once
// Whether a shortcut may be written to, or deleted from, a place in the
// user's shell folders. Those folders are the user's: the user, or a program
// of theirs, may make any level of the path a link to a folder where only
// administrators may write, or point it at another machine, and this program
// would then write or delete there with its administrator rights.
#include <string>

#include "file_roles.h"
#include "system_folders_role.h"

namespace setup {

// True when the link file's path has a drive root on this machine and no
// level of it, from the root down to the file itself, is a reparse point
// (junction, symbolic link, mount point). Levels are looked at from the top;
// the look stops at the first folder that does not exist, since nothing below
// it can be a link yet. False for a path without a root, below a share root
// ("\\server\share\") or on a network drive.
bool isSafeShortcutPlace(FileSystem& files, SystemFolders& systemFolders, const std::string& linkPath);

}  // namespace setup

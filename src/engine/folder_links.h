#pragma once
// Deleting "sub\x.dll" where "sub" is a junction or symbolic link deletes
// x.dll in whatever folder the link leads to, with the rights of the running
// program. Uninstall asks this before each deletion.
#include <string>

#include "file_roles.h"

namespace setup {

// True when one of the folder levels of `entry` (each part before a "\" or
// "/"), joined to `folder`, is a reparse point. Levels are looked at from the
// top and the look stops at the first that is no folder: nothing below it can
// exist.
bool entryRunsThroughLink(FileSystem& files, const std::string& folder, const std::string& entry);

}  // namespace setup

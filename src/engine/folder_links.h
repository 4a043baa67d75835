#pragma once
// Copying "sub\x.dll" where "sub" is a junction or symbolic link reads x.dll
// from whatever folder the link leads to. Install asks this of the source
// folder before each copy (the install folder's side is held and judged, see
// held_entry_folder.h).
#include <string>

#include "file_roles.h"

namespace setup {

// True when one of the folder levels of `entry` (each part before a "\" or
// "/"), joined to `folder`, is a reparse point. Levels are looked at from the
// top and the look stops at the first that is no folder: nothing below it can
// exist.
bool entryRunsThroughLink(FileSystem& files, const std::string& folder, const std::string& entry);

}  // namespace setup

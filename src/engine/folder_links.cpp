/*
 * Cuts the entry at each separator and tests the path so far: "a\b\x.dll" gives "a", then "a\b",
 * and x.dll itself is not tested.
 */
#include "folder_links.h"

#include "path_rules.h"

namespace setup {

bool entryRunsThroughLink(FileSystem& files, const std::string& folder, const std::string& entry) {
    for (std::size_t cut = nextSeparator(entry); cut != std::string::npos; cut = nextSeparator(entry, cut + 1)) {
        if (cut == 0) continue;
        const std::string level = folder + entry.substr(0, cut);
        if (files.isReparsePoint(level)) return true;
        if (!files.folderExists(level)) return false;
    }
    return false;
}

}  // namespace setup

/*
 * Checks a link path level by level from the root down.
 */
#include "shortcut_place.h"

#include "path_rules.h"
#include "settings_check.h"

namespace setup {

bool isSafeShortcutPlace(FileSystem& files, SystemFolders& systemFolders, const std::string& linkPath) {
    if (rootLength(linkPath) == 0 || isNetworkFolder(linkPath, systemFolders)) return false;
    for (const std::string& level : folderLevels(folderPartOf(linkPath))) {
        // Asked before existence, so a link is refused even when folderExists reports false for
        // it.
        if (files.isReparsePoint(level)) return false;
        if (!files.folderExists(level)) return true;
    }
    return !files.isReparsePoint(linkPath);
}

}  // namespace setup

#include "folder_links.h"

#include <algorithm>
#include <vector>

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

std::string linkOnTheWayTo(FileSystem& files, const std::string& folder) {
    const std::size_t root = rootLength(folder);
    if (root == 0) return {};
    // The root with its separator, then each folder as written up to it.
    std::vector<std::string> levels = {folder.substr(0, root)};
    for (std::size_t at = root; at < folder.size();) {
        const std::size_t cut = std::min(nextSeparator(folder, at), folder.size());
        if (cut > at) levels.push_back(folder.substr(0, cut));
        at = cut + 1;
    }
    for (const std::string& level : levels) {
        if (files.isReparsePoint(level)) return level;
        if (!files.folderExists(level)) return {};
    }
    return {};
}

}  // namespace setup

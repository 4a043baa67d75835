/*
 * Holds the folder levels on an entry's path for the object's lifetime; a bare file name holds
 * none.
 */
#include "held_entry_folder.h"

#include "path_rules.h"

namespace setup {

HeldEntryFolder::HeldEntryFolder(FileSystem& files, const std::string& folder, const std::string& entry) {
    const std::string folderPart = folderPartOf(entry);
    if (!folderPart.empty()) held_ = files.holdFolderLevels(folder + folderPart);
}

}  // namespace setup

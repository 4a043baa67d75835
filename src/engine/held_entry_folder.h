#pragma once
// An entry such as "plugins\x.dll" is copied or deleted through the folders of
// its path inside the install folder. One of them that another user may
// change could be made a link just before the copy or the deletion, which
// would then write or delete, with administrator rights, wherever the link
// leads. So those levels are held and judged as the install folder's own
// are, for as long as the entry is copied or deleted.
#include <memory>
#include <string>

#include "file_roles.h"

namespace setup {

class HeldEntryFolder {
public:
    // Holds the levels of the entry's folder part under `folder` (all of them
    // from the root down: those above are held already); nothing for an entry
    // without one.
    HeldEntryFolder(FileSystem& files, const std::string& folder, const std::string& entry);

    // True when no existing level is a link, changeable by another user or
    // unreadable. A missing level is no finding: nothing is made there, and
    // the copy fails on its own.
    bool usable() const { return !held_ || held_->finding() == LevelFinding::Fine; }

private:
    std::unique_ptr<HeldFolders> held_;  // empty for an entry without folders
};

}  // namespace setup

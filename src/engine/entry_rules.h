#pragma once
// Which file-list entries may be copied or deleted: only those that name a file
// under the folder they are joined to.
#include <string>

namespace setup {

// False for an entry that would reach outside the folder it is appended to: an
// absolute path, one that starts with "\" or "/", one holding ":" (a drive such
// as "C:", or an alternate data stream), or one with a ".." component.
bool entryStaysInFolder(const std::string& entry);

}  // namespace setup

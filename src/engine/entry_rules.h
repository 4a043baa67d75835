#pragma once
// Which file-list entries may be copied or deleted: only those that name a file
// under the folder they are joined to.
#include <cstddef>
#include <string>

namespace setup {

// False for an entry that would reach outside the folder it is appended to: an
// absolute path, one that starts with "\" or "/", one holding ":" (a drive such
// as "C:", or an alternate data stream), or one with a ".." component.
bool entryStaysInFolder(const std::string& entry);

// The longest path Windows can name at all (in characters, long-path form).
constexpr std::size_t kLongestWindowsPath = 32767;

// False for an entry too long to be part of any Windows path: no copy or
// deletion of it can succeed, so no path is joined from it either.
bool entryFitsAWindowsPath(const std::string& entry);

// True for a name that stays one file or folder name inside the folder it is
// joined to: not blank, no separator, no ":" and not "." or "..".
bool isPlainName(const std::string& name);

}  // namespace setup

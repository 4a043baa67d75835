#pragma once
// Which file-list entries may be copied or deleted: only those that name a file
// under the folder they are joined to. The same rule checks the main program
// (line 5) at load, the program name for the shortcuts, and every entry that
// setupcheck reads, so the three can never disagree.
#include <cstddef>
#include <string>
#include <string_view>

namespace setup {

// The longest path Windows can name at all (in characters, long-path form).
constexpr std::size_t kLongestWindowsPath = 32767;

// Why an entry is refused. Windows takes "/" for "\" and drops trailing dots
// and spaces from each component, so the rule does the same.
enum class EntryProblem {
    None,
    Empty,
    TooLong,           // longer than any Windows path: no copy or deletion of it can succeed
    FromRoot,          // starts with "\" or "/" (the drive's root, or "\\server")
    Colon,             // a drive such as "C:", or an alternate data stream
    ParentFolder,      // a ".." component (or ". ." and the like)
    DeviceName,        // CON, NUL.txt, COM1, CONIN$ ... in any component
    ControlCharacter,  // a byte below 32: never part of a real file name
};

EntryProblem entryProblem(std::string_view entry);
inline bool isAcceptedEntry(std::string_view entry) { return entryProblem(entry) == EntryProblem::None; }

// The device a single path component names ("nul" for "nul.txt", "COM1" for
// "COM1 .log"), or "" when it names none. The devices are CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, CONIN$ and CONOUT$, in any case, with any extension.
std::string_view deviceNameIn(std::string_view component);

// True for a name that stays one file or folder name inside the folder it is
// joined to: an accepted entry that is not blank, has no separator and is not
// "." either.
bool isPlainName(const std::string& name);

}  // namespace setup

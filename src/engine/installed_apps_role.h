#pragma once
// The installed-apps role: the machine's list of installed programs (what
// Settings > Apps, "Programs and Features" and deployment tools read), and
// the few facts an entry in it is made of: what a program file says of
// itself, how big a file is, and today's date.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "file_result.h"

namespace setup {

// One named value of an entry: a text or a number.
struct EntryValue {
    std::string name;
    std::variant<std::string, std::uint32_t> data;
};

// What a program file's version resource says; "" for what it does not say
// (and both for a file without one).
struct ProgramVersion {
    std::string productVersion;
    std::string companyName;
};

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// An entry is named by its key alone, a name without "\\".
class InstalledApps {
public:
    virtual ~InstalledApps() = default;

    // Reads the text value `valueName` of the entry `key` into `text`: "" when
    // the entry has no such text, nullopt when there is no entry of that key.
    // Failed, with Windows' code, when the list or the entry cannot be read.
    virtual FileResult entryText(const std::string& key, const std::string& valueName,
                                 std::optional<std::string>& text) = 0;
    // Makes the entry hold exactly these values (made when missing; values
    // of it not named here are taken out).
    virtual FileResult writeEntry(const std::string& key, const std::vector<EntryValue>& values) = 0;
    // Removes the entry; done also when there was none.
    virtual FileResult removeEntry(const std::string& key) = 0;

    // The version resource of a program file, read as data (nothing of the
    // file runs).
    virtual ProgramVersion programVersion(const std::string& programFile) = 0;
    // Today, in the machine's own time zone.
    virtual CalendarDate today() = 0;
};

}  // namespace setup

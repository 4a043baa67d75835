#pragma once
// The check of the file list's entries: Setup.exe's entry rule, the names
// Windows refuses, the full path each makes with the install folder, the
// setup's own names, repeats, and the source file each names.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "finding_list.h"
#include "package_folder.h"
#include "text_code_page_check.h"

namespace setupcheck {

// The entries seen so far, by hash, in a table of fixed size: the memory of a
// check does not follow the length of the list. Repeats are looked for among
// the first kCapacity entries; a list that long already takes more than 1.5
// hours to install (0.3 s an entry).
class SeenEntries {
public:
    static constexpr std::size_t kCapacity = 20000;

    bool full() const { return count_ >= kCapacity; }

    // The line of an earlier entry with the same hash, or 0; a new one is
    // remembered with its line.
    std::size_t earlierLine(std::uint64_t hash, std::size_t line);

private:
    static constexpr std::size_t kSlots = 32768;  // a power of two, well above kCapacity
    std::vector<std::uint64_t> hashes_ = std::vector<std::uint64_t>(kSlots, 0);
    std::vector<std::size_t> lines_ = std::vector<std::size_t>(kSlots, 0);
    std::size_t count_ = 0;
};

// The user name assumed for a usual unpack place (Downloads): Windows takes
// user names of up to 20 characters.
constexpr std::size_t kUsualUserNameLength = 20;

class EntryCheck {
public:
    // installDir: line 3 when Setup.exe accepts it, else "". sourceDir: the
    // folder Setup.exe copies from, as it names it.
    EntryCheck(FindingList& findings, TextCodePageCheck& text, PackageFolder& folder, std::string installDir,
               std::string sourceDir);

    void checkEntry(std::size_t line, const std::string& entry);

private:
    // Install copies Setup.exe and Setup.ini into the folder first; an entry of
    // either name then overwrites them with the package's file of that name,
    // and uninstall would read its list from whatever that is.
    void checkSetupOwnName(std::size_t line, const std::string& entry, const std::string& resolved);
    // Setup.exe names every target by its full path in the 8-bit functions,
    // without the long-path form: past MAX_PATH the copy fails.
    void checkFullLength(std::size_t line, const std::string& entry);
    // The source path too: a package is read where it was unpacked, and
    // Setup.exe names its files there by full path in the 8-bit functions too.
    void checkSourceLength(std::size_t line, const std::string& entry);
    void checkSourceFile(std::size_t line, const std::string& entry, const std::string& resolved);
    void checkDuplicate(std::size_t line, const std::string& entry);
    // A finding about the entry being checked, grouped by the folder it lies in.
    void error(std::size_t line, const char* id, std::string text, std::size_t column = 0) {
        findings_.add({line, Severity::Error, id, std::move(text), group_, column});
    }
    void warning(std::size_t line, const char* id, std::string text) {
        findings_.warning(line, id, std::move(text), group_);
    }

    FindingList& findings_;
    TextCodePageCheck& text_;
    PackageFolder& folder_;
    const std::string installDir_;
    const std::string sourceDir_;
    const std::string sourceText_;
    // The source folder as it would be in a usual unpack place, and as shown.
    std::string unpackedSourceFolder_;
    std::string unpackedSourceFolderShown_;
    SeenEntries seenEntries_;
    std::string group_;  // the folder part of the entry being checked ("" for none)
};

}  // namespace setupcheck

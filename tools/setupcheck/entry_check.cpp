/*
 * Checks one entry of the file list at a time and adds what it finds to the shared finding list.
 * An entry is first put to the path rule, then compared with earlier ones, then examined part by
 * part; only an entry that passes all of this goes on to the checks of reserved names, path
 * lengths and the source file. Most checks use the resolved entry, the name Windows would really
 * open, while messages quote the entry as written. Between calls the object remembers hashes of
 * earlier entries, so the order of calls decides which line counts as the repeat.
 */
#include "entry_check.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "ansi_path.h"
#include "display_text.h"
#include "finding_ids.h"
#include "finding_texts.h"
#include "header_check.h"
#include "path_rules.h"
#include "setup_settings.h"
#include "windows_names.h"

namespace setupcheck {

namespace {

// 64-bit FNV-1a: entries are told apart by this hash of their folded form, so
// that remembering one costs a few bytes whatever its length.
std::uint64_t hashOf(const std::string& text) {
    // The start value and the multiplier are the published FNV-1a constants; the product is meant
    // to wrap at 64 bits.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

// Looks up and stores in one step. Only the hash is kept, so two different texts with the same
// 64-bit hash would count as a repeat. Lines must be numbered from 1, because 0 means that the
// entry is new.
std::size_t SeenEntries::earlierLine(std::uint64_t hash, std::size_t line) {
    if (hash == 0) hash = 1;  // 0 marks a free slot
    // Linear probing: hash 32770 starts at slot 2 (32770 & 32767), and slot 32767 is followed by
    // slot 0. The loop ends only at a match or a free slot, so the caller has to stop adding when
    // full() is true.
    for (std::size_t slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
        if (hashes_[slot] == hash) return lines_[slot];
        if (hashes_[slot] == 0) {
            hashes_[slot] = hash;
            lines_[slot] = line;
            ++count_;
            return 0;
        }
    }
}

// Members are initialized in the order of their declaration, and sourceText_ reads folder_ and
// sourceDir_, so it must stay declared after them. The sourceDir parameter has been moved from by
// then; the body uses the member.
EntryCheck::EntryCheck(FindingList& findings, TextCodePageCheck& text, PackageFolder& folder, std::string installDir,
                       std::string sourceDir)
    : findings_(findings),
      text_(text),
      folder_(folder),
      installDir_(std::move(installDir)),
      sourceDir_(std::move(sourceDir)),
      sourceText_(quoted(ansiText(folder_.find(sourceDir_).path))) {
    // Where a user unpacks a download: "C:\Users\", a user name of 20
    // characters (the longest Windows lets one type), "\Downloads\", then the
    // package folder by its name and the source folder inside it.
    const std::string packageName = ansiText(folder_.root().filename());
    // Cuts off as many characters as the root text has, leaving the part below the package folder.
    // The minimum keeps substr from throwing when sourceDir_ is shorter than that.
    std::string inside = sourceDir_.substr(std::min(sourceDir_.size(), folder_.rootText().size()));
    // If only separators are left, find_first_not_of gives npos and the minimum turns that into
    // erasing them all.
    inside.erase(0, std::min(inside.size(), inside.find_first_not_of("\\/")));
    std::string rest = packageName + "\\" + inside;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    // A doubled separator at the end is reduced to one, so that it is not counted twice in the
    // path length.
    if (rest.size() > 1 && rest[rest.size() - 2] == '\\') rest.pop_back();
    // The part before `rest` is 9 + 20 + 11 = 40 characters long. This form is for measuring; the
    // one below, with the placeholder, is for messages only.
    unpackedSourceFolder_ = "C:\\Users\\" + std::string(kUsualUserNameLength, 'u') + "\\Downloads\\" + rest;
    unpackedSourceFolderShown_ = "C:\\Users\\<a " + std::to_string(kUsualUserNameLength) +
                                 "-character name>\\Downloads\\" + rest;
}

// The entry as Windows resolves it inside the folder it is joined to: "."
// parts dropped (".\Readme.txt" is "Readme.txt") and the trailing dots and
// spaces of every part dropped ("Readme.txt " is "Readme.txt"). Only for an
// entry the rule accepts, which has no part of two dots or more.
std::string resolvedEntry(const std::string& entry) {
    // Needs a name of its own: the parts below are views into this string and would dangle if it
    // were a temporary.
    const std::string trimmed = setup::withoutTrailingDotsAndSpaces(entry);
    std::string resolved;
    for (const std::string_view part : setup::pathComponents(trimmed)) {
        // An empty part is kept, so a doubled separator stays visible to the caller. An entry made
        // only of "." parts gives an empty result, which checkEntry reports.
        if (!part.empty() && setup::isDotsOnly(part)) continue;
        if (!resolved.empty()) resolved += '\\';
        resolved += part;
    }
    return resolved;
}

// The column (from 1) of the first character in `part` (a part of `entry`)
// that no Windows name may hold, or 0 when the part's fault is another.
std::size_t refusedCharacterColumn(const std::string& entry, std::string_view part) {
    // The null character is added as a counted string, because inside the literal it would end the
    // text.
    const std::size_t at = part.find_first_of(std::string("<>:\"|?*") + std::string(1, '\0') +
                                              "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10"
                                              "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f");
    if (at == std::string_view::npos) return 0;
    // The pointer difference is valid only while `part` is a view into `entry` itself, not a copy.
    // In "docs\a?b.txt" the part starts at offset 5 and "?" is at 1 within it, which gives column
    // 7.
    return static_cast<std::size_t>(part.data() - entry.data()) + at + 1;
}

void EntryCheck::checkEntry(std::size_t line, const std::string& entry) {
    // Must come first: error() and warning() file each finding under this group.
    group_ = setup::folderPartOf(entry);
    text_.check(line, "entry", entry);
    // The rule Setup.exe applies; the parts below say which name breaks it.
    const setup::PathProblem problem = setup::entryProblem(entry);
    const bool refused = problem != setup::PathProblem::None;
    // Device names and control characters go on to the loop below, which can tell which part is at
    // fault and in which column.
    if (refused && problem != setup::PathProblem::DeviceName && problem != setup::PathProblem::ControlCharacter) {
        error(line, ids::kEntryRefused, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                                  ": Setup.exe refuses to copy or delete it");
        return;
    }
    const std::string resolved = refused ? entry : resolvedEntry(entry);
    // Done before the name checks, so an entry that fails one of them is still remembered for
    // later repeats. An entry that resolves to nothing is compared as written.
    checkDuplicate(line, resolved.empty() ? entry : resolved);
    const std::vector<std::string_view> parts = setup::pathComponents(entry);
    // Tests the resolved form, so ".\Readme.txt" does not count as lying in a sub-folder. The
    // entry is still checked further.
    if (setup::nextSeparator(resolved) != std::string::npos)
        error(line, ids::kEntryInSubFolder, "entry " + quoted(entry) +
                                  " lies in a sub-folder: Setup.exe creates no folder below InstallDir, so it is "
                                  "installed only where that folder already exists");
    bool changedByWindows = false;
    for (const std::string_view partView : parts) {
        const std::string part(partView);
        if (part.empty()) {
            error(line, ids::kEntryEmptyPart, "entry " + quoted(entry) + " has an empty part (a trailing or doubled '\\')");
            return;
        }
        // "." (or ". ") is the folder itself: Windows drops it.
        if (setup::isDotsOnly(part)) {
            changedByWindows = true;
            continue;
        }
        const setup::PathProblem nameFault = setup::nameProblem(part);
        // In an accepted entry this is only a change of name, reported once after the loop; in a
        // refused one it goes on to the name check.
        if (nameFault == setup::PathProblem::TrailingDotOrSpace && !refused) {
            changedByWindows = true;
            continue;
        }
        if (const std::optional<std::string> nameText = nameProblem(part)) {
            const std::string which = parts.size() > 1 ? quoted(part) + " " : "it ";
            error(line, ids::kEntryName,
                  "entry " + quoted(entry) + " is not a name Windows accepts: " + which + *nameText +
                      (refused ? "; Setup.exe refuses to copy or delete it" : ""),
                  refusedCharacterColumn(entry, partView));
            // Windows would look such a name up differently than this host.
            return;
        }
    }
    // Reached when the entry as a whole was refused but no single part gave a finding, so that the
    // refusal is still reported.
    if (refused) {
        error(line, ids::kEntryRefused, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                                  ": Setup.exe refuses to copy or delete it");
        return;
    }
    // Happens for entries such as "." where every part was dropped.
    if (resolved.empty()) {
        error(line, ids::kEntryRefused, "entry " + quoted(entry) + " names the folder itself, no file: Setup.exe cannot copy it");
        return;
    }
    if (changedByWindows)
        warning(line, ids::kEntryResolvedName,
                "entry " + quoted(entry) + " is not the name written on disk: Windows drops a trailing dot or space "
                "and a '.\\' part, so Setup.exe installs and uninstalls it as " + quoted(resolved) +
                "; write it so");
    checkSetupOwnName(line, entry, resolved);
    // Both length checks count the entry as written, while the lookup of the source file uses the
    // resolved name.
    checkSourceLength(line, entry);
    checkFullLength(line, entry);
    checkSourceFile(line, entry, resolved);
}

void EntryCheck::checkSetupOwnName(std::size_t line, const std::string& entry, const std::string& resolved) {
    // Compared in resolved form and without regard to case, so "setup.exe." is caught as well.
    for (const char* own : {setup::kSetupProgramName, setup::kManifestName, setup::kPartialCopyName}) {
        if (!setup::samePathIgnoringCase(resolved, own)) continue;
        const std::string use = own == setup::kPartialCopyName
                                    ? std::string("writes each file under it before moving it into place")
                                    : std::string("keeps its own ") + own + " there";
        error(line, ids::kEntrySetupOwnName,
              "entry " + quoted(entry) + " is the setup's own name: Setup.exe " + use +
                  ", never copies this entry and reports it as not copied");
    }
}

void EntryCheck::checkFullLength(std::size_t line, const std::string& entry) {
    if (installDir_.empty()) return;
    // No separator is added in this sum, so installDir_ has to bring its own.
    const std::size_t length = installDir_.size() + entry.size();
    if (length > setup::kLongestShortPath)
        error(line, ids::kEntryPathTooLong, "entry " + quoted(entry) + " makes a path of " + std::to_string(length) +
                                  " characters with InstallDir, " + std::to_string(setup::kLongestShortPath + 1) +
                                  " or more: Setup.exe cannot copy it (it has no long-path support)");
}

void EntryCheck::checkSourceLength(std::size_t line, const std::string& entry) {
    // With a source folder "Pkg\App\" the folder counts 40 + 8 = 48 characters, and "Readme.txt"
    // makes it 58. It is only a warning, since the place of unpacking is assumed.
    const std::size_t length = unpackedSourceFolder_.size() + entry.size();
    if (length > setup::kLongestShortPath)
        warning(line, ids::kSourcePathLong,
                "entry " + quoted(entry) + " makes a source path of " + std::to_string(length) +
                    " characters when the package is unpacked in a usual place, " +
                    setupcheck::quoted(unpackedSourceFolderShown_) + ": " + std::to_string(setup::kLongestShortPath + 1) +
                    " or more, so Setup.exe (which has no long-path support) cannot read it from there");
}

void EntryCheck::checkSourceFile(std::size_t line, const std::string& entry, const std::string& resolved) {
    // The name is appended directly, so sourceDir_ must already end in a separator.
    const Lookup source = folder_.find(sourceDir_ + resolved);
    switch (source.kind) {
        case Lookup::Kind::Missing:
            error(line, ids::kSourceMissing, "source file " + quoted(entry) + " is missing from " + sourceText_ +
                                      ": Setup.exe cannot copy it and reports it as not copied");
            break;
        case Lookup::Kind::Folder:
            error(
                line, ids::kSourceIsFolder, "entry " + quoted(entry) + " is a folder in " + sourceText_ + ": Setup.exe copies files only");
            break;
        case Lookup::Kind::Other:
            error(line, ids::kSourceNotRegular, "entry " + quoted(entry) + " is not a regular file in " + sourceText_);
            break;
        case Lookup::Kind::File:
            // Possible where the host's file system tells case apart: a file was found, but other
            // names there differ from it only in case.
            if (!source.sameNameApartFromCase.empty())
                warning(line, ids::kSourceNameCase, "several files in " + sourceText_ + " match " + quoted(entry) +
                                            " apart from case (" + namesText(source.sameNameApartFromCase) +
                                            "): a Windows folder holds only one of them");
            break;
    }
}

void EntryCheck::checkDuplicate(std::size_t line, const std::string& entry) {
    // Once the table is full, entries are no longer compared at all, not even with those it holds.
    // This also keeps free slots in the table, which earlierLine needs in order to stop.
    if (seenEntries_.full()) return;
    // Windows takes "/" for "\" and ignores the case of names.
    std::string key = asciiLowerCase(entry);
    // "Docs/A.txt" and "docs\a.txt" both become "docs\a.txt" and so count as the same entry.
    std::replace(key.begin(), key.end(), '/', '\\');
    if (const std::size_t earlier = seenEntries_.earlierLine(hashOf(key), line))
        warning(line, ids::kEntryRepeated, "entry " + quoted(entry) + " repeats line " + std::to_string(earlier) +
                                    ": the file is copied twice and counted twice by the progress bar");
}

}  // namespace setupcheck

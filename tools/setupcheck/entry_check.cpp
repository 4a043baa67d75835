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
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

std::size_t SeenEntries::earlierLine(std::uint64_t hash, std::size_t line) {
    if (hash == 0) hash = 1;  // 0 marks a free slot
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

EntryCheck::EntryCheck(FindingList& findings, PackageFolder& folder, std::string installDir, std::string sourceDir)
    : findings_(findings),
      folder_(folder),
      installDir_(std::move(installDir)),
      sourceDir_(std::move(sourceDir)),
      sourceText_(quoted(ansiText(folder_.find(sourceDir_).path))) {}

void EntryCheck::checkEntry(std::size_t line, const std::string& entry) {
    group_ = setup::folderPartOf(entry);
    checkAscii(findings_, line, "entry", entry);
    checkDuplicate(line, entry);
    // The rule Setup.exe applies; the parts below say which name breaks it.
    const setup::PathProblem problem = setup::entryProblem(entry);
    const bool refused = problem != setup::PathProblem::None;
    if (refused && problem != setup::PathProblem::DeviceName && problem != setup::PathProblem::ControlCharacter) {
        error(line, ids::kEntryRefused, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                                  ": Setup.exe refuses to copy or delete it");
        return;
    }
    const std::vector<std::string_view> parts = setup::pathComponents(entry);
    if (parts.size() > 1)
        error(line, ids::kEntryInSubFolder, "entry " + quoted(entry) +
                                  " lies in a sub-folder: Setup.exe creates no folder below InstallDir, so it is "
                                  "installed only where that folder already exists");
    for (const std::string_view partView : parts) {
        const std::string part(partView);
        if (part.empty()) {
            error(line, ids::kEntryEmptyPart, "entry " + quoted(entry) + " has an empty part (a trailing or doubled '\\')");
            return;
        }
        if (const std::optional<std::string> nameFault = nameProblem(part)) {
            const std::string which = parts.size() > 1 ? quoted(part) + " " : "it ";
            error(line, ids::kEntryName, "entry " + quoted(entry) + " is not a name Windows accepts: " + which + *nameFault +
                                      (refused ? "; Setup.exe refuses to copy or delete it" : ""));
            // Windows would look such a name up differently than this host.
            return;
        }
    }
    if (refused) {
        error(line, ids::kEntryRefused, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                                  ": Setup.exe refuses to copy or delete it");
        return;
    }
    checkSetupOwnName(line, entry);
    checkFullLength(line, entry);
    checkSourceFile(line, entry);
}

void EntryCheck::checkSetupOwnName(std::size_t line, const std::string& entry) {
    for (const char* own : {setup::kSetupProgramName, setup::kManifestName, setup::kPartialCopyName}) {
        if (!setup::samePathIgnoringCase(entry, own)) continue;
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
    const std::size_t length = installDir_.size() + entry.size();
    if (length > setup::kLongestShortPath)
        error(line, ids::kEntryPathTooLong, "entry " + quoted(entry) + " makes a path of " + std::to_string(length) +
                                  " characters with InstallDir, " + std::to_string(setup::kLongestShortPath + 1) +
                                  " or more: Setup.exe cannot copy it (it has no long-path support)");
}

void EntryCheck::checkSourceFile(std::size_t line, const std::string& entry) {
    const Lookup source = folder_.find(sourceDir_ + entry);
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
            if (!source.sameNameApartFromCase.empty())
                warning(line, ids::kSourceNameCase, "several files in " + sourceText_ + " match " + quoted(entry) +
                                            " apart from case (" + namesText(source.sameNameApartFromCase) +
                                            "): a Windows folder holds only one of them");
            break;
    }
}

void EntryCheck::checkDuplicate(std::size_t line, const std::string& entry) {
    if (seenEntries_.full()) return;
    // Windows takes "/" for "\" and ignores the case of names.
    std::string key = asciiLowerCase(entry);
    std::replace(key.begin(), key.end(), '/', '\\');
    if (const std::size_t earlier = seenEntries_.earlierLine(hashOf(key), line))
        warning(line, ids::kEntryRepeated, "entry " + quoted(entry) + " repeats line " + std::to_string(earlier) +
                                    ": the file is copied twice and counted twice by the progress bar");
}

}  // namespace setupcheck

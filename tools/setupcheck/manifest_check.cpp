/*
 * Reads a package's Setup.ini line by line as Setup.exe would and gathers what is wrong with it
 * into a CheckReport. checkPackage hands the folder to a ManifestCheck, which first rules out a
 * manifest that is absent, is no file or ends its lines with CR alone, and then goes through
 * header, file list, ignored lines and seal. Header, list and ignored lines are read in a single
 * forward pass, so each step starts where the one before it stopped and their order cannot be
 * changed. Findings from the helper checks meet in one shared list, which is copied into the
 * report at the end. formatFinding and exitStatusFor turn the result into text and an exit status.
 */
#include "manifest_check.h"

#include "manifest_seal.h"
#include "package_seal.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "ansi_path.h"
#include "display_text.h"
#include "entry_check.h"
#include "entry_rules.h"
#include "finding_ids.h"
#include "finding_texts.h"
#include "header_check.h"
#include "package_folder.h"
#include "path_rules.h"
#include "progress_forecast.h"
#include "settings_check.h"
#include "setup_error.h"
#include "text_rules.h"
#include "windows_names.h"

namespace setupcheck {

namespace {

// The manifest's lines with their numbers, as LineSplitter gives them. Setup.exe
// reads "" past the end; here the end is told apart so that a short manifest
// can be named as such. An empty line that only ends the file is no line.
// A line longer than any Windows path is not handed on: only whether its kept
// part was blank (as Setup.exe judges it), its full length and its start.
class NumberedLines {
public:
    explicit NumberedLines(setup::LineSplitter& lines) : lines_(lines) {}

    // Gives nullopt at the end of the file and on every later call.
    std::optional<std::string> next() {
        if (ended_) return std::nullopt;
        std::string line = lines_.nextLine();
        // The end is asked for after the read, so a last line with text is still handed out and
        // the next call gives nullopt. An empty last piece gives nullopt at once and gets no
        // number.
        ended_ = lines_.atEnd();
        if (ended_ && line.empty()) return std::nullopt;
        // Raised only for a line that is handed out. A read that throws, or the end of the file,
        // leaves it at the last good line, which the error text in check() relies on.
        ++number_;
        // Not reached at the end of the file, where the length of the last line stays. Callers
        // must therefore test the returned line before they ask for cutLength().
        cutLength_ = 0;
        // A line of exactly the longest path length still passes whole.
        if (lines_.lastLineLength() <= setup::kLongestWindowsPath) return line;
        cutLength_ = lines_.lastLineLength();
        cutStart_ = printable(line, 40);
        // A stand-in that is blank exactly when the line was: it still ends
        // the file list, or does not.
        std::string standIn = setup::isBlank(line) ? std::string() : std::string("(long line)");
        return standIn;
    }
    // The number of the last line handed out.
    std::size_t number() const { return number_; }
    // The last line was too long and is not handed on (0 when it was not).
    std::uint64_t cutLength() const { return cutLength_; }
    // Means something only while cutLength() is not 0, as it is not cleared for later lines.
    const std::string& cutStart() const { return cutStart_; }

private:
    // Borrowed: the splitter is owned by check(), which keeps it alive for the whole reading.
    setup::LineSplitter& lines_;
    std::size_t number_ = 0;
    bool ended_ = false;
    std::uint64_t cutLength_ = 0;
    std::string cutStart_;
};

// Checks one manifest. The findings pile up in the object, so each check needs a new one.
class ManifestCheck {
public:
    ManifestCheck(PackageFolder& folder, CheckReport& report, const FindingFilter& filter)
        : folder_(folder), services_(folder), report_(report), findings_(filter) {}

    // check() returns early in several places. Copying the findings and counts here makes them
    // reach the report on each of those paths.
    void run(const std::string& manifestName) {
        check(manifestName);
        report_.findings = findings_.kept();
        report_.errors = findings_.errors();
        report_.warnings = findings_.warnings();
        report_.allowed = findings_.allowed();
        report_.notKept = findings_.notKept();
    }

private:
    void check(const std::string& manifestName) {
        const Lookup manifest = folder_.find(manifestName);
        // Set before the first return, so that a caller can name the manifest even when there is
        // none.
        report_.manifestPath =
            manifest.kind == Lookup::Kind::Missing ? folder_.root() / hostPath(manifestName) : manifest.path;
        if (manifest.kind == Lookup::Kind::Missing) {
            findings_.error(1, ids::kNoManifest, "no Setup.ini in " + quoted(folder_.rootText()) +
                                   ": Setup.exe starts with empty settings and installs nothing");
            return;
        }
        if (manifest.kind != Lookup::Kind::File) {
            findings_.error(1, ids::kManifestNotAFile, "Setup.ini is not a file: Setup.exe finds no manifest and installs nothing");
            return;
        }
        // A warning and no more: the check goes on with the file that the lookup chose.
        if (!manifest.sameNameApartFromCase.empty())
            findings_.warning(1, ids::kManifestNameCase, "several files are named Setup.ini apart from case (" +
                                     namesText(manifest.sameNameApartFromCase) +
                                     "): a Windows folder holds only one of them; this check reads " +
                                     quoted(ansiText(manifest.path.filename())));

        if (hasCarriageReturnLineEnds(manifest.path)) {
            findings_.error(1, ids::kCarriageReturnLineEnds,
                            "Setup.ini ends its lines with CR alone: Setup.exe ends a line at LF or CR LF and drops "
                            "a lone CR, so it reads the whole file as one line (TitleText) and installs nothing; "
                            "save it with CR LF line ends");
            return;
        }

        // Declared outside the try because the reading below still needs it. Opening and reading
        // have separate handlers, so that the first failure is reported for the file and the
        // second for a line.
        std::unique_ptr<setup::LineSplitter> lines;
        try {
            lines = services_.openTextFile(manifestName);
        } catch (const setup::SetupError& e) {
            findings_.error(1, ids::kManifestUnreadable, std::string("cannot read Setup.ini: ") + e.what());
            return;
        }
        NumberedLines numbered(*lines);
        manifestName_ = manifestName;
        try {
            readManifest(numbered);
        } catch (const setup::SetupError& e) {
            findings_.error(numbered.number() + 1, ids::kLineUnreadable, "cannot read line " + std::to_string(numbered.number() + 1) + ": " +
                                                       e.what() + "; Setup.exe stops there too");
        }
    }

    // The next line, with the one finding a line too long for any use gets.
    std::optional<std::string> nextLine(NumberedLines& lines) {
        // readManifest and reportIgnoredLines read through here, never from NumberedLines
        // directly, so a line that is too long gets its error exactly once wherever it stands.
        std::optional<std::string> line = lines.next();
        if (line && lines.cutLength() != 0)
            findings_.error(lines.number(), ids::kLineTooLong, "line " + std::to_string(lines.number()) + " is " +
                                                std::to_string(lines.cutLength()) +
                                                " characters long, more than any Windows path can hold (" +
                                                std::to_string(setup::kLongestWindowsPath) +
                                                "): Setup.exe cannot use it; it "
                                                "starts '" +
                                                lines.cutStart() + "'");
        return line;
    }

    void readManifest(NumberedLines& lines) {
        using setup::kHeaderLineCount;
        using setup::ManifestLine;
        std::optional<std::string> header[kHeaderLineCount];
        bool cut[kHeaderLineCount] = {};
        for (std::size_t index = 0; index < kHeaderLineCount; ++index) {
            header[index] = nextLine(lines);
            cut[index] = lines.cutLength() != 0;
            if (!header[index]) break;
        }
        auto at = [](ManifestLine line) { return static_cast<std::size_t>(line) - 1; };
        // Dereferences without a test, so the line must be known to exist, either through usable()
        // or because the short manifest has already returned.
        auto text = [&](ManifestLine line) -> const std::string& { return *header[at(line)]; };
        // A line too long for any use has had its finding; it is checked no further.
        auto usable = [&](ManifestLine line) { return header[at(line)] && !cut[at(line)]; };
        const std::size_t present = static_cast<std::size_t>(
            std::count_if(std::begin(header), std::end(header), [](const auto& line) { return line.has_value(); }));

        // Text of 16-bit characters: every line after the first is noise.
        if (usable(ManifestLine::TitleText) && isUtf16(text(ManifestLine::TitleText))) {
            findings_.error(1, ids::kUtf16Text, "Setup.ini is UTF-16 text: Setup.exe reads 8-bit ANSI text only; save it as ANSI");
            return;
        }
        if (usable(ManifestLine::TitleText) && looksLikeUtf16(text(ManifestLine::TitleText))) {
            findings_.error(1, ids::kUtf16Text,
                            "Setup.ini is UTF-16 text without a byte-order mark (every other byte of line 1 is NUL): "
                            "Setup.exe reads 8-bit ANSI text only, so each line holds NUL bytes, and it refuses line 3 "
                            "as an install folder at load and installs nothing; save it as ANSI");
            return;
        }
        // Shared by the header and entry checks. finish() must be called once after the last text
        // has gone in, which is why both the short and the full path below have their own call.
        TextCodePageCheck textCheck(findings_);
        HeaderCheck headerCheck(findings_, textCheck);
        if (usable(ManifestLine::TitleText)) headerCheck.checkTitle(text(ManifestLine::TitleText));
        if (usable(ManifestLine::ProgramName)) headerCheck.checkProgramName(text(ManifestLine::ProgramName));
        // The folder check looks at the main program too; one that is absent or too long is passed
        // as an empty string.
        if (usable(ManifestLine::InstallDir))
            headerCheck.checkInstallDir(text(ManifestLine::InstallDir),
                                        usable(ManifestLine::MainExe) ? text(ManifestLine::MainExe) : std::string());
        std::optional<std::int32_t> fileCount;
        if (usable(ManifestLine::FileCount)) fileCount = headerCheck.checkFileCount(text(ManifestLine::FileCount));
        // The lines that are there have been checked by now. Without all five there is no file
        // list to follow, so neither entries nor seal are looked at.
        if (present < kHeaderLineCount) {
            textCheck.finish();
            headerCheck.reportShortManifest(present);
            return;
        }
        // Remembered so that the loop below does not report the same main program a second time as
        // an entry.
        const bool mainRefused = usable(ManifestLine::MainExe) && headerCheck.checkMainExe(text(ManifestLine::MainExe));

        // The entry check is given the install folder only when the folder is valid; otherwise it
        // gets an empty one.
        const bool installDirAccepted =
            usable(ManifestLine::InstallDir) && setup::isValidInstallFolder(text(ManifestLine::InstallDir));
        // Both the entry check and the seal check look for files from this folder.
        const std::string sourceDir =
            setup::sourceFolderFor(folder_.rootText(), text(ManifestLine::ProgramName), services_);
        EntryCheck entryCheck(findings_, textCheck, folder_,
                              installDirAccepted ? text(ManifestLine::InstallDir) : std::string(), sourceDir);

        // Line 5 is MainExe and the first entry of the file list.
        std::size_t entries = 0;
        // Moved out, so the header's MainExe must not be read after this. Five lines have been
        // read at this point, so lines.number() is 5 and fits this first entry.
        std::optional<std::string> line = std::move(header[at(ManifestLine::MainExe)]);
        for (bool lineCut = cut[at(ManifestLine::MainExe)]; line && !setup::isBlank(*line);
             line = nextLine(lines), lineCut = lines.cutLength() != 0) {
            // Counted before the skip, so that refused and overlong entries still weigh in the
            // install time and the progress bar.
            ++entries;
            if (lineCut || (entries == 1 && mainRefused)) continue;
            entryCheck.checkEntry(lines.number(), *line);
        }
        report_.entries = entries;
        textCheck.finish();
        // Entry n stands on line n + 4, so the warning sits on the first entry past the capacity.
        // The hours are reckoned in tenths of a second and rounded down: 100000 entries take
        // 300000 tenths, and divided by 36000 that is 8 hours.
        if (entries > SeenEntries::kCapacity)
            findings_.warning(5 + SeenEntries::kCapacity, ids::kVeryLongList, "the file list has " + std::to_string(entries) +
                                                              " entries: Setup.exe pauses 0.3 s after each, so "
                                                              "the install takes at least " +
                                                              std::to_string(entries * 3 / 36000) +
                                                              " hours; repeated "
                                                              "entries are looked for among the first " +
                                                              std::to_string(SeenEntries::kCapacity) + " only");
        if (entries == 0)
            findings_.error(5, ids::kMainExeBlank,
                            "line 5 (MainExe) is blank: there is no main program to start, and the file list is empty");
        // Continues reading right after the blank line.
        if (line) reportIgnoredLines(lines.number(), lines);
        // Runs whether or not a blank line ended the list, and is given the manifest's name
        // instead of the lines read so far.
        checkSeal(findings_, folder_, services_, manifestName_, sourceDir);
        // At most one of the two warnings is given, and a count that does not fit comes first. The
        // second is about whole-number division: with 150 entries and a FileCount of 150, 100 /
        // 150 is 0.
        if (fileCount) {
            if (const std::optional<std::string> problem = progressProblem(*fileCount, entries))
                findings_.warning(4, ids::kProgressBar, *problem);
            else if (entries > kLongestMovingList)
                findings_.warning(4, ids::kLongList,
                                  "the file list has " + std::to_string(entries) + " entries, more than " +
                                      std::to_string(kLongestMovingList) +
                                      ": the progress bar moves by 100 / FileCount whole percent an entry, which is "
                                      "0, so it stays empty until the end; no FileCount makes it move along the "
                                      "whole list");
        }
    }

    // Lines ended by CR alone (as old Mac editors save them): a CR in the first
    // block and no LF at all.
    static bool hasCarriageReturnLineEnds(const std::filesystem::path& path) {
        // A file that cannot be opened yields no bytes and so gives false; openTextFile then
        // reports the failure.
        std::ifstream file(path, std::ios::binary);
        char block[4096];
        file.read(block, sizeof block);
        const std::string start(block, static_cast<std::size_t>(file.gcount()));
        // Only this first block is searched for a CR. A file whose first CR comes later is treated
        // as an ordinary one.
        if (start.find('\r') == std::string::npos) return false;
        // One LF anywhere in the file settles it, so a CR LF pair split between two blocks does no
        // harm. At the end of the file the read yields nothing, and the empty rest stops the loop.
        for (std::string rest = start; !rest.empty();) {
            if (rest.find('\n') != std::string::npos) return false;
            file.read(block, sizeof block);
            rest.assign(block, static_cast<std::size_t>(file.gcount()));
        }
        return true;
    }

    // rfind with position 0 tests just the start of the line. FF FE is the little-endian mark and
    // FE FF the big-endian one.
    static bool isUtf16(const std::string& firstLine) {
        return firstLine.rfind("\xFF\xFE", 0) == 0 || firstLine.rfind("\xFE\xFF", 0) == 0;
    }

    // UTF-16 without its mark: NUL in every other byte of line 1 (little-
    // or big-endian), which no ANSI title holds.
    static bool looksLikeUtf16(const std::string& firstLine) {
        if (firstLine.size() < 2) return false;
        // For Latin text the NULs are at the even places in big-endian order and at the odd ones
        // in little-endian order. The inner loop stops at the first byte that is not NUL.
        for (std::size_t parity = 0; parity < 2; ++parity) {
            std::size_t nuls = 0;
            for (std::size_t at = parity; at < firstLine.size() && firstLine[at] == '\0'; at += 2) ++nuls;
            // The right side is the number of places of this parity: for 5 bytes it is 3 at parity
            // 0 and 2 at parity 1. One other byte among them makes the counts differ, so a stray
            // NUL in a title is not enough.
            if (nuls > 0 && nuls == (firstLine.size() - parity + 1) / 2) return true;
        }
        return false;
    }

    // Gives a single warning for all text between the end of the list and the seal, placed on the
    // first such line.
    void reportIgnoredLines(std::size_t blankLine, NumberedLines& lines) {
        std::size_t firstIgnored = 0;
        std::size_t ignored = 0;
        while (const std::optional<std::string> line = nextLine(lines)) {
            if (*line == setup::kSealHeading) break;  // the seal, checked on its own
            if (setup::isBlank(*line)) continue;
            if (ignored++ == 0) firstIgnored = lines.number();
        }
        if (ignored == 0) return;
        const std::string others = ignored == 1 ? std::string()
                                                : " (and " + std::to_string(ignored - 1) +
                                                      (ignored == 2 ? " more line" : " more lines") + " after it)";
        findings_.warning(firstIgnored, ids::kIgnoredLines, "ignored: the file list ends at the blank line " + std::to_string(blankLine) +
                                            ", so this line" + others + " is never installed");
    }

    PackageFolder& folder_;
    PackageFolderServices services_;
    // Belongs to checkPackage. The path and the entry count are written to it during the check,
    // the findings and their counts at the end of run().
    CheckReport& report_;
    FindingList findings_;
    std::string manifestName_;
};

}  // namespace

CheckReport checkPackage(const std::filesystem::path& dir, const std::string& manifestName,
                         const FindingFilter& filter) {
    PackageFolder folder(dir);
    CheckReport report;
    ManifestCheck(folder, report, filter).run(manifestName);
    return report;
}

// Gives, for example, "Setup.ini:4: warning: " followed by the text and the finding's id in
// brackets.
std::string formatFinding(const std::string& file, const Finding& finding) {
    // Line 0: a finding about the file as a whole.
    const std::string where = finding.line == 0 ? file : file + ":" + std::to_string(finding.line);
    return where + ": " + (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.text + " [" +
           finding.id + "]";
}

// Errors outweigh warnings, and warnings alone leave the status clean unless the caller asked for
// them to count. Allowed findings have no part in it.
int exitStatusFor(const CheckReport& report, bool warningsAsErrors) {
    if (report.errors > 0) return kErrorsStatus;
    return warningsAsErrors && report.warnings > 0 ? kWarningsStatus : kCleanStatus;
}

}  // namespace setupcheck

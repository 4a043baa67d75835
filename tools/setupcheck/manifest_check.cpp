#include "manifest_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ansi_path.h"
#include "display_text.h"
#include "finding_texts.h"
#include "entry_rules.h"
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
// A line longer than any Windows path is not handed on: only whether it was
// blank, its length and its start are kept, so that such a line costs its own
// length once and no more.
class NumberedLines {
public:
    explicit NumberedLines(setup::LineSplitter& lines) : lines_(lines) {}

    std::optional<std::string> next() {
        if (ended_) return std::nullopt;
        std::string line = lines_.nextLine();
        ended_ = lines_.atEnd();
        if (ended_ && line.empty()) return std::nullopt;
        ++number_;
        cutLength_ = 0;
        if (line.size() <= setup::kLongestWindowsPath) return line;
        cutLength_ = line.size();
        cutStart_ = printable(line, 40);
        // A stand-in that is blank exactly when the line was: it still ends
        // the file list, or does not.
        std::string standIn = setup::isBlank(line) ? std::string() : std::string("(long line)");
        return standIn;
    }
    // The number of the last line handed out.
    std::size_t number() const { return number_; }
    // The last line was too long and is not handed on (0 when it was not).
    std::size_t cutLength() const { return cutLength_; }
    const std::string& cutStart() const { return cutStart_; }

private:
    setup::LineSplitter& lines_;
    std::size_t number_ = 0;
    bool ended_ = false;
    std::size_t cutLength_ = 0;
    std::string cutStart_;
};

// 64-bit FNV-1a: entries are told apart by this hash of their folded form, so
// that remembering one costs a few bytes whatever its length.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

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
    std::size_t earlierLine(std::uint64_t hash, std::size_t line) {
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

private:
    static constexpr std::size_t kSlots = 32768;  // a power of two, well above kCapacity
    std::vector<std::uint64_t> hashes_ = std::vector<std::uint64_t>(kSlots, 0);
    std::vector<std::size_t> lines_ = std::vector<std::size_t>(kSlots, 0);
    std::size_t count_ = 0;
};

const char* const kFieldNames[] = {"TitleText", "ProgramName", "InstallDir", "FileCount", "MainExe"};

class ManifestCheck {
public:
    ManifestCheck(PackageFolder& folder, CheckReport& report, bool errorsOnly)
        : folder_(folder), services_(folder), report_(report), findings_(errorsOnly) {}

    void run(const std::string& manifestName) {
        check(manifestName);
        report_.findings = findings_.kept();
        report_.errors = findings_.errors();
        report_.warnings = findings_.warnings();
        report_.notKept = findings_.notKept();
    }

private:
    void check(const std::string& manifestName) {
        const Lookup manifest = folder_.find(manifestName);
        report_.manifestPath = manifest.kind == Lookup::Kind::Missing ? folder_.root() / hostPath(manifestName)
                                                                      : manifest.path;
        if (manifest.kind == Lookup::Kind::Missing) {
            error(1, "no Setup.ini in " + quoted(folder_.rootText()) +
                         ": Setup.exe starts with empty settings and installs nothing");
            return;
        }
        if (manifest.kind != Lookup::Kind::File) {
            error(1, "Setup.ini is not a file: Setup.exe finds no manifest and installs nothing");
            return;
        }
        if (!manifest.sameNameApartFromCase.empty())
            warning(1, "several files are named Setup.ini apart from case (" +
                           namesText(manifest.sameNameApartFromCase) +
                           "): a Windows folder holds only one of them; this check reads " +
                           quoted(ansiText(manifest.path.filename())));

        std::unique_ptr<setup::LineSplitter> lines;
        try {
            lines = services_.openTextFile(manifestName);
        } catch (const setup::SetupError& e) {
            error(1, std::string("cannot read Setup.ini: ") + e.what());
            return;
        }
        NumberedLines numbered(*lines);
        try {
            readManifest(numbered);
        } catch (const setup::SetupError& e) {
            error(numbered.number() + 1, "cannot read line " + std::to_string(numbered.number() + 1) + ": " +
                                             e.what() + "; Setup.exe stops there too");
        }
    }

    // The next line, with the one finding a line too long for any use gets.
    std::optional<std::string> nextLine(NumberedLines& lines) {
        std::optional<std::string> line = lines.next();
        if (line && lines.cutLength() != 0)
            error(lines.number(), "line " + std::to_string(lines.number()) + " is " +
                                      std::to_string(lines.cutLength()) +
                                      " characters long, more than any Windows path can hold (" +
                                      std::to_string(setup::kLongestWindowsPath) + "): Setup.exe cannot use it; it "
                                      "starts '" + lines.cutStart() + "'");
        return line;
    }

    void readManifest(NumberedLines& lines) {
        std::optional<std::string> header[5];
        bool cut[5] = {};
        for (std::size_t index = 0; index < 5; ++index) {
            header[index] = nextLine(lines);
            cut[index] = lines.cutLength() != 0;
            if (!header[index]) break;
        }
        // A line too long for any use has had its finding; it is checked no further.
        auto usable = [&](std::size_t index) { return header[index] && !cut[index]; };
        const std::size_t present = static_cast<std::size_t>(
            std::count_if(std::begin(header), std::end(header), [](const auto& line) { return line.has_value(); }));

        // Text of 16-bit characters: every line after the first is noise.
        if (usable(0) && isUtf16(*header[0])) {
            error(1, "Setup.ini is UTF-16 text: Setup.exe reads 8-bit ANSI text only; save it as ANSI");
            return;
        }
        if (usable(0)) checkTitle(*header[0]);
        if (usable(1)) checkProgramName(*header[1]);
        if (usable(2)) checkInstallDir(*header[2], usable(4) ? *header[4] : std::string());
        std::optional<std::int32_t> fileCount;
        if (usable(3)) fileCount = checkFileCount(*header[3]);
        if (present < 5) {
            reportShortManifest(present);
            return;
        }
        const bool mainRefused = usable(4) && checkMainExe(*header[4]);

        sourceDir_ = setup::sourceFolderFor(folder_.rootText(), *header[1], services_);
        sourceText_ = quoted(ansiText(folder_.find(sourceDir_).path));

        // Line 5 is MainExe and the first entry of the file list.
        std::size_t entries = 0;
        std::optional<std::string> line = std::move(header[4]);
        for (bool lineCut = cut[4]; line && !setup::isBlank(*line);
             line = nextLine(lines), lineCut = lines.cutLength() != 0) {
            ++entries;
            if (lineCut || (entries == 1 && mainRefused)) continue;
            checkEntry(lines.number(), *line);
        }
        if (entries > SeenEntries::kCapacity)
            warning(5 + SeenEntries::kCapacity,
                    "the file list has " + std::to_string(entries) + " entries: Setup.exe pauses 0.3 s after each, so "
                    "the install takes at least " + std::to_string(entries * 3 / 36000) + " hours; repeated "
                    "entries are looked for among the first " + std::to_string(SeenEntries::kCapacity) + " only");
        if (entries == 0)
            error(5, "line 5 (MainExe) is blank: there is no main program to start, and the file list is empty");
        if (line) reportIgnoredLines(lines.number(), lines);
        if (fileCount) {
            if (const std::optional<std::string> problem = progressProblem(*fileCount, entries)) warning(4, *problem);
        }
    }

    static bool isUtf16(const std::string& firstLine) {
        return firstLine.rfind("\xFF\xFE", 0) == 0 || firstLine.rfind("\xFE\xFF", 0) == 0;
    }

    // Editors that save "Unicode" text put a byte-order mark first; Setup.exe
    // reads 8-bit text and takes the mark for part of the title.
    void checkTitle(const std::string& title) {
        const std::string utf8Mark = "\xEF\xBB\xBF";
        std::string text = title;
        if (title.rfind(utf8Mark, 0) == 0) {
            warning(1, "Setup.ini starts with a UTF-8 byte-order mark: Setup.exe shows those bytes as part of "
                       "TitleText; save it as ANSI");
            text = title.substr(utf8Mark.size());
        }
        if (setup::isBlank(text)) warning(1, "TitleText is blank: the window's banner will be empty");
        checkAscii(1, "TitleText", text);
    }

    void checkProgramName(const std::string& name) {
        if (const std::optional<std::string> problem = nameProblem(name))
            error(2, "ProgramName " + quoted(name) + " cannot be a file or folder name: it " + *problem +
                         "; it names the shortcuts, the program group and the source sub-folder");
        checkAscii(2, "ProgramName", name);
    }

    void checkInstallDir(const std::string& dir, const std::string& mainExe) {
        const std::string refusal = "Setup.exe stops loading with \"" +
                                    printable(setup::invalidInstallFolderError(dir).what(), 300) +
                                    "\" and installs nothing";
        if (setup::isBlank(dir)) {
            error(3, "InstallDir is blank: " + refusal);
            return;
        }
        if (!setup::isValidInstallFolder(dir)) {
            error(3, "InstallDir " + quoted(dir) + " " + installDirProblem(dir) + ": " + refusal);
            return;
        }
        if (!setup::endsWithSeparator(dir)) {
            std::string glued = quoted(dir + setup::kSetupProgramName);
            if (!mainExe.empty() && !setup::isBlank(mainExe)) glued = quoted(dir + mainExe) + " and " + glued;
            error(3, "InstallDir " + quoted(dir) + " does not end in '\\': names are appended to it as they are, so " +
                         glued + " would be written");
        }
        installDir_ = dir;
        const std::vector<std::string_view> parts = setup::pathComponents(dir);
        for (std::size_t index = 0; index < parts.size(); ++index) {
            // The drive ("C:") is no folder name.
            const std::string part(parts[index]);
            if (part.empty() || (index == 0 && part.size() == 2 && part[1] == ':')) continue;
            if (const std::optional<std::string> problem = nameProblem(part)) {
                error(3, "InstallDir " + quoted(dir) + " holds a folder name Windows refuses: " + quoted(part) + " " +
                             *problem);
                break;
            }
        }
        if (dir.find('/') != std::string::npos)
            warning(3, "InstallDir " + quoted(dir) + " uses '/': write Windows paths with '\\'");
        if (const std::string folder = systemFolderNamed(parts); !folder.empty())
            warning(3, "InstallDir " + quoted(dir) + " names the system folder " + quoted(folder) +
                           ": Setup.exe refuses the machine's own system folders at load");
        else if (!inProgramFiles(parts))
            warning(3, "InstallDir " + quoted(dir) + " lies outside a \"Program Files\" folder: there, any local user "
                       "may change the installed files, and the elevated uninstall and OK trust them");
        checkAscii(3, "InstallDir", dir);
    }

    static std::string installDirProblem(const std::string& dir) {
        return installFolderProblemText(setup::installFolderProblem(dir), dir);
    }

    // The standard system folder the install folder is, by its usual name
    // ("Windows", "Program Files", "Users" ... below a drive, or any folder
    // inside "Windows"), or "". Installing there mixes the application's files
    // with the system's, and uninstall removes them again.
    static std::string systemFolderNamed(const std::vector<std::string_view>& parts) {
        static const char* const kSystemFolders[] = {"Windows", "Program Files", "Program Files (x86)", "ProgramData",
                                                     "Users", "Documents and Settings", "System Volume Information"};
        if (parts.size() < 2 || parts[0].size() != 2 || parts[0][1] != ':') return {};
        const bool endsThere = parts.size() == 2 || (parts.size() == 3 && parts[2].empty());
        for (const char* folder : kSystemFolders) {
            if (!setup::samePathIgnoringCase(parts[1], folder)) continue;
            if (endsThere || setup::samePathIgnoringCase(folder, "Windows")) return std::string(parts[1]);
        }
        return {};
    }

    // "X:\Program Files\NAME..." or "X:\Program Files (x86)\NAME...": the
    // folders only administrators may change.
    static bool inProgramFiles(const std::vector<std::string_view>& parts) {
        if (parts.size() < 3 || parts[0].size() != 2 || parts[0][1] != ':' || parts[2].empty()) return false;
        return setup::samePathIgnoringCase(parts[1], "Program Files") ||
               setup::samePathIgnoringCase(parts[1], "Program Files (x86)");
    }

    // Setup.exe refuses to load a main program that fails the entry rule.
    bool checkMainExe(const std::string& mainExe) {
        if (setup::isBlank(mainExe) || setup::isAcceptedEntry(mainExe)) return false;
        error(5, "MainExe " + quoted(mainExe) + " " + entryProblemText(setup::entryProblem(mainExe)) + ": Setup.exe stops loading with \"" +
                     printable(setup::invalidProgramFileError(mainExe).what(), 300) + "\" and installs nothing");
        return true;
    }

    std::optional<std::int32_t> checkFileCount(const std::string& text) {
        try {
            return setup::textToInteger(text);
        } catch (const setup::SetupError& e) {
            error(4, "FileCount is not an integer: Setup.exe stops loading the manifest and shows \"" +
                         printable(e.what()) + "\", then installs nothing");
            return std::nullopt;
        }
    }

    void reportShortManifest(std::size_t present) {
        const std::size_t missing = present + 1;
        const std::string have =
            present == 0 ? "Setup.ini is empty" : "Setup.ini has only " + std::to_string(present) +
                                                      (present == 1 ? " line" : " lines");
        std::string effect;
        if (missing <= 4) {
            effect = "Setup.exe reads the missing lines as empty and stops at line 4 with \"" +
                     std::string(setup::invalidIntegerError("").what()) + "\"";
        } else {
            effect = "there is no main program to start, and the file list is empty";
        }
        error(missing, have + ", so line " + std::to_string(missing) + " (" + kFieldNames[missing - 1] +
                           ") is missing: " + effect);
    }

    void checkEntry(std::size_t line, const std::string& entry) {
        checkAscii(line, "entry " + quoted(entry), entry);
        checkDuplicate(line, entry);
        // The rule Setup.exe applies; the parts below say which name breaks it.
        const setup::PathProblem problem = setup::entryProblem(entry);
        const bool refused = problem != setup::PathProblem::None;
        if (refused && problem != setup::PathProblem::DeviceName && problem != setup::PathProblem::ControlCharacter) {
            error(line, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                            ": Setup.exe refuses to copy or delete it");
            return;
        }
        const std::vector<std::string_view> parts = setup::pathComponents(entry);
        if (parts.size() > 1)
            error(line, "entry " + quoted(entry) +
                            " lies in a sub-folder: Setup.exe creates no folder below InstallDir, so it is "
                            "installed only where that folder already exists");
        for (const std::string_view partView : parts) {
            const std::string part(partView);
            if (part.empty()) {
                error(line, "entry " + quoted(entry) + " has an empty part (a trailing or doubled '\\')");
                return;
            }
            if (const std::optional<std::string> nameFault = nameProblem(part)) {
                const std::string which = parts.size() > 1 ? quoted(part) + " " : "it ";
                error(line, "entry " + quoted(entry) + " is not a name Windows accepts: " + which + *nameFault +
                                (refused ? "; Setup.exe refuses to copy or delete it" : ""));
                // Windows would look such a name up differently than this host.
                return;
            }
        }
        if (refused) {
            error(line, "entry " + quoted(entry) + " " + entryProblemText(problem) +
                            ": Setup.exe refuses to copy or delete it");
            return;
        }
        checkSetupOwnName(line, entry);
        checkFullLength(line, entry);
        checkSourceFile(line, entry);
    }

    // Install copies Setup.exe and Setup.ini into the folder first; an entry of
    // either name then overwrites them with the package's file of that name,
    // and uninstall would read its list from whatever that is.
    void checkSetupOwnName(std::size_t line, const std::string& entry) {
        for (const char* own : {setup::kSetupProgramName, setup::kManifestName}) {
            if (setup::samePathIgnoringCase(entry, own))
                error(line, "entry " + quoted(entry) + " is the setup's own name: Setup.exe copies its own " + own +
                                " there, and this entry overwrites it");
        }
    }

    // Setup.exe names every target by its full path in the 8-bit functions,
    // without the long-path form: past MAX_PATH the copy fails.
    void checkFullLength(std::size_t line, const std::string& entry) {
        if (installDir_.empty()) return;
        const std::size_t length = installDir_.size() + entry.size();
        if (length > setup::kLongestShortPath)
            error(line, "entry " + quoted(entry) + " makes a path of " + std::to_string(length) +
                            " characters with InstallDir, " + std::to_string(setup::kLongestShortPath + 1) +
                            " or more: Setup.exe cannot copy it (it has no long-path support)");
    }

    void checkSourceFile(std::size_t line, const std::string& entry) {
        const Lookup source = folder_.find(sourceDir_ + entry);
        switch (source.kind) {
            case Lookup::Kind::Missing:
                error(line, "source file " + quoted(entry) + " is missing from " + sourceText_ +
                                ": Setup.exe cannot copy it and reports it as not copied");
                break;
            case Lookup::Kind::Folder:
                error(line, "entry " + quoted(entry) + " is a folder in " + sourceText_ +
                                ": Setup.exe copies files only");
                break;
            case Lookup::Kind::Other:
                error(line, "entry " + quoted(entry) + " is not a regular file in " + sourceText_);
                break;
            case Lookup::Kind::File:
                if (!source.sameNameApartFromCase.empty())
                    warning(line, "several files in " + sourceText_ + " match " + quoted(entry) +
                                      " apart from case (" + namesText(source.sameNameApartFromCase) +
                                      "): a Windows folder holds only one of them");
                break;
        }
    }

    void checkDuplicate(std::size_t line, const std::string& entry) {
        if (seenEntries_.full()) return;
        // Windows takes "/" for "\" and ignores the case of names.
        std::string key = asciiLowerCase(entry);
        std::replace(key.begin(), key.end(), '/', '\\');
        if (const std::size_t earlier = seenEntries_.earlierLine(hashOf(key), line))
            warning(line, "entry " + quoted(entry) + " repeats line " + std::to_string(earlier) +
                              ": the file is copied twice and counted twice by the progress bar");
    }

    void reportIgnoredLines(std::size_t blankLine, NumberedLines& lines) {
        std::size_t firstIgnored = 0;
        std::size_t ignored = 0;
        while (const std::optional<std::string> line = nextLine(lines)) {
            if (setup::isBlank(*line)) continue;
            if (ignored++ == 0) firstIgnored = lines.number();
        }
        if (ignored == 0) return;
        const std::string others =
            ignored == 1 ? std::string()
                         : " (and " + std::to_string(ignored - 1) + (ignored == 2 ? " more line" : " more lines") +
                               " after it)";
        warning(firstIgnored, "ignored: the file list ends at the blank line " + std::to_string(blankLine) +
                                  ", so this line" + others + " is never installed");
    }

    void checkAscii(std::size_t line, const std::string& what, const std::string& text) {
        const std::size_t at = firstNonAsciiByte(text);
        if (at == std::string::npos) return;
        warning(line, what + " holds the byte " + printable(text.substr(at, 1)) + " (column " +
                          std::to_string(at + 1) +
                          "), outside ASCII: what it means depends on the ANSI code page of the user's machine");
    }

    static std::string namesText(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ", ") + quoted(name);
        return text;
    }

    void error(std::size_t line, std::string text) { findings_.add({line, Severity::Error, std::move(text)}); }
    void warning(std::size_t line, std::string text) { findings_.add({line, Severity::Warning, std::move(text)}); }

    PackageFolder& folder_;
    PackageFolderServices services_;
    CheckReport& report_;
    FindingList findings_;
    std::string installDir_;  // line 3 when Setup.exe accepts it
    std::string sourceDir_;
    std::string sourceText_;
    SeenEntries seenEntries_;
};

}  // namespace

CheckReport checkPackage(const std::filesystem::path& dir, const std::string& manifestName, bool errorsOnly) {
    PackageFolder folder(dir);
    CheckReport report;
    ManifestCheck(folder, report, errorsOnly).run(manifestName);
    return report;
}

std::string formatFinding(const std::string& file, const Finding& finding) {
    // Line 0: a finding about the file as a whole.
    const std::string where = finding.line == 0 ? file : file + ":" + std::to_string(finding.line);
    return where + ": " +
           (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.text;
}

int exitStatusFor(const CheckReport& report) {
    if (report.errors > 0) return 2;
    return report.warnings > 0 ? 1 : 0;
}

}  // namespace setupcheck

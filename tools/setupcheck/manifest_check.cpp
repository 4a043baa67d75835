#include "manifest_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "ansi_path.h"
#include "display_text.h"
#include "entry_rules.h"
#include "package_folder.h"
#include "path_rules.h"
#include "progress_forecast.h"
#include "setup_error.h"
#include "text_rules.h"
#include "windows_names.h"

namespace setupcheck {

namespace {

// The manifest's lines with their numbers, as LineSplitter gives them. Setup.exe
// reads "" past the end; here the end is told apart so that a short manifest
// can be named as such. An empty line that only ends the file is no line.
class NumberedLines {
public:
    explicit NumberedLines(setup::LineSplitter& lines) : lines_(lines) {}

    std::optional<std::string> next() {
        if (ended_) return std::nullopt;
        std::string line = lines_.nextLine();
        ended_ = lines_.atEnd();
        if (ended_ && line.empty()) return std::nullopt;
        ++number_;
        return line;
    }
    // The number of the last line handed out.
    std::size_t number() const { return number_; }

private:
    setup::LineSplitter& lines_;
    std::size_t number_ = 0;
    bool ended_ = false;
};

const char* const kFieldNames[] = {"TitleText", "ProgramName", "InstallDir", "FileCount", "MainExe"};

class ManifestCheck {
public:
    ManifestCheck(PackageFolder& folder, CheckReport& report) : folder_(folder), services_(folder), report_(report) {}

    void run(const std::string& manifestName) {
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
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
    }

private:
    void readManifest(NumberedLines& lines) {
        std::optional<std::string> header[5];
        for (std::size_t index = 0; index < 5; ++index) {
            header[index] = lines.next();
            if (!header[index]) break;
        }
        const std::size_t present = static_cast<std::size_t>(
            std::count_if(std::begin(header), std::end(header), [](const auto& line) { return line.has_value(); }));

        // Text of 16-bit characters: every line after the first is noise.
        if (header[0] && isUtf16(*header[0])) {
            error(1, "Setup.ini is UTF-16 text: Setup.exe reads 8-bit ANSI text only; save it as ANSI");
            return;
        }
        if (header[0]) checkTitle(*header[0]);
        if (header[1]) checkProgramName(*header[1]);
        if (header[2]) checkInstallDir(*header[2], header[4].value_or(""));
        std::optional<std::int32_t> fileCount;
        if (header[3]) fileCount = checkFileCount(*header[3]);
        if (present < 5) {
            reportShortManifest(present);
            return;
        }

        sourceDir_ = setup::sourceFolderFor(folder_.rootText(), *header[1], services_);
        sourceText_ = quoted(ansiText(folder_.find(sourceDir_).path));

        // Line 5 is MainExe and the first entry of the file list.
        std::size_t entries = 0;
        std::optional<std::string> line = header[4];
        for (; line && !setup::isBlank(*line); line = lines.next()) {
            ++entries;
            checkEntry(lines.number(), *line);
        }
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
        if (setup::isBlank(dir)) {
            error(3, "InstallDir is blank: Setup.exe cannot create the install folder (\"" +
                         std::string(setup::createDirectoryError().what()) + "\")");
            return;
        }
        if (!isAbsoluteWindowsPath(dir)) {
            error(3, "InstallDir " + quoted(dir) +
                         " is not absolute: the files would go to a folder that depends on where Setup.exe is "
                         "started from");
        }
        if (dir.back() != '\\' && dir.back() != '/') {
            std::string glued = quoted(dir + "Setup.exe");
            if (!mainExe.empty() && !setup::isBlank(mainExe)) glued = quoted(dir + mainExe) + " and " + glued;
            error(3, "InstallDir " + quoted(dir) + " does not end in '\\': names are appended to it as they are, so " +
                         glued + " would be written");
        }
        const std::vector<std::string> parts = pathComponents(dir);
        for (std::size_t index = 0; index < parts.size(); ++index) {
            // The drive ("C:") is no folder name; "C:App" still names "App".
            const bool drive = index == 0 && parts[0].size() >= 2 && parts[0][1] == ':';
            const std::string part = drive ? parts[0].substr(2) : parts[index];
            if (part.empty()) continue;
            if (const std::optional<std::string> problem = nameProblem(part)) {
                error(3, "InstallDir " + quoted(dir) + " holds a folder name Windows refuses: " + quoted(part) + " " +
                             *problem);
                break;
            }
        }
        if (dir.find('/') != std::string::npos)
            warning(3, "InstallDir " + quoted(dir) + " uses '/': write Windows paths with '\\'");
        const std::size_t folders = static_cast<std::size_t>(
            std::count_if(parts.begin(), parts.end(), [](const std::string& part) { return !part.empty(); }));
        const bool unc = dir.size() > 1 && (dir[0] == '\\' || dir[0] == '/');
        if (isAbsoluteWindowsPath(dir) && folders == (unc ? 2u : 1u))
            warning(3, "InstallDir " + quoted(dir) +
                           " is the root of a drive or share: the files land among everything else there");
        checkAscii(3, "InstallDir", dir);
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
        if (!setup::entryStaysInFolder(entry)) {
            error(line, "entry " + quoted(entry) +
                            " reaches outside the folder (an absolute path, a drive, ':' or '..'): Setup.exe "
                            "refuses to copy or delete it");
            return;
        }
        const std::vector<std::string> parts = pathComponents(entry);
        if (parts.size() > 1)
            error(line, "entry " + quoted(entry) +
                            " lies in a sub-folder: Setup.exe creates no folder below InstallDir, so it is "
                            "installed only where that folder already exists");
        for (const std::string& part : parts) {
            if (part.empty()) {
                error(line, "entry " + quoted(entry) + " has an empty part (a trailing or doubled '\\')");
                return;
            }
            if (const std::optional<std::string> problem = nameProblem(part)) {
                const std::string which = parts.size() > 1 ? quoted(part) + " " : "it ";
                error(line, "entry " + quoted(entry) + " is not a name Windows accepts: " + which + *problem);
                // Windows would look such a name up differently than this host.
                return;
            }
        }
        checkSourceFile(line, entry);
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
        // Windows takes "/" for "\" and ignores the case of names.
        std::string key = asciiLowerCase(entry);
        std::replace(key.begin(), key.end(), '/', '\\');
        const auto [seen, isNew] = seenEntries_.emplace(key, line);
        if (!isNew)
            warning(line, "entry " + quoted(entry) + " repeats line " + std::to_string(seen->second) +
                              ": the file is copied twice and counted twice by the progress bar");
    }

    void reportIgnoredLines(std::size_t blankLine, NumberedLines& lines) {
        std::size_t firstIgnored = 0;
        std::size_t ignored = 0;
        while (const std::optional<std::string> line = lines.next()) {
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

    void error(std::size_t line, std::string text) {
        report_.findings.push_back({line, Severity::Error, std::move(text)});
    }
    void warning(std::size_t line, std::string text) {
        report_.findings.push_back({line, Severity::Warning, std::move(text)});
    }

    PackageFolder& folder_;
    PackageFolderServices services_;
    CheckReport& report_;
    std::string sourceDir_;
    std::string sourceText_;
    std::map<std::string, std::size_t> seenEntries_;
};

}  // namespace

CheckReport checkPackage(const std::filesystem::path& dir, const std::string& manifestName) {
    PackageFolder folder(dir);
    CheckReport report;
    ManifestCheck(folder, report).run(manifestName);
    return report;
}

std::string formatFinding(const std::string& file, const Finding& finding) {
    // Line 0: a finding about the file as a whole.
    const std::string where = finding.line == 0 ? file : file + ":" + std::to_string(finding.line);
    return where + ": " +
           (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.text;
}

int exitStatusFor(const std::vector<Finding>& findings) {
    if (findings.empty()) return 0;
    const bool anyError = std::any_of(findings.begin(), findings.end(),
                                      [](const Finding& f) { return f.severity == Severity::Error; });
    return anyError ? 2 : 1;
}

}  // namespace setupcheck

#pragma once
// The layout of the manifest, Setup.ini, in one place: its name and the setup
// program's, the five header lines by number, and readers for the header and
// for the file list that starts at line 5. The settings loader, the folder
// ownership rule (which reads line 2 of the Setup.ini kept in the install folder) and
// setupcheck all read it through these.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "line_splitter.h"
#include "text_file_roles.h"

namespace setup {

extern const char* const kManifestName;      // "Setup.ini"
extern const char* const kSetupProgramName;  // "Setup.exe", the setup program's own name
// "~Setup.tmp": each installed file is written under this name in the install
// folder before it replaces its target, so a crash leaves it there, never half
// a file under a listed name.
extern const char* const kPartialCopyName;
// "Setup.ini.p7s": the manifest's detached signature, made by the publisher
// who signed Setup.exe, and kept beside it as the manifest is.
extern const char* const kManifestSignatureName;

// The header lines, by their line numbers. Line 5 is both the main program and
// the first entry of the file list.
enum class ManifestLine : std::size_t { TitleText = 1, ProgramName, InstallDir, FileCount, MainExe };
constexpr std::size_t kHeaderLineCount = 5;

// "TitleText", "ProgramName", "InstallDir", "FileCount", "MainExe".
const char* manifestLineName(ManifestLine line);

// Reads header lines in order; a line asked for past the ones read skips those
// between. Past the end of the file every line reads as "".
class ManifestHeaderReader {
public:
    explicit ManifestHeaderReader(LineSplitter& lines) : lines_(lines) {}

    // The line, without its ending. Asking for a line already read is a
    // programming error: the reader only goes forward.
    std::string read(ManifestLine line);
    // Reads every header line before `line`, so that the next one read is it.
    void skipTo(ManifestLine line);

private:
    LineSplitter& lines_;
    std::size_t linesRead_ = 0;
};

// Walks the manifest's file list: opens the manifest named, skips the header
// lines before line 5, and hands out one entry a call until the first line
// that is blank after trimming (or the end of the file).
class FileListReader {
public:
    FileListReader(TextFileReader& textFiles, const std::string& manifestPath);

    // The next entry, unchanged; nullopt once the list has ended (and ever after).
    std::optional<std::string> next();
    // Closes the manifest; next() then reports the end.
    void close() { lines_.reset(); }

private:
    std::unique_ptr<LineSplitter> lines_;
};

}  // namespace setup

/*
 * Reads the manifest strictly forwards through one LineSplitter: a line count finds the header
 * lines, then the list is handed out until it ends.
 */
#include "manifest_layout.h"

#include "setup_error.h"
#include "text_rules.h"

namespace setup {

const char* const kManifestName = "Setup.ini";
const char* const kSetupProgramName = "Setup.exe";
const char* const kPartialCopyName = "~Setup.tmp";
const char* const kManifestSignatureName = "Setup.ini.p7s";

const char* manifestLineName(ManifestLine line) {
    static const char* const kNames[] = {"TitleText", "ProgramName", "InstallDir", "FileCount", "MainExe"};
    // The enum starts at 1 and the array at 0: InstallDir is 3 and picks kNames[2].
    return kNames[static_cast<std::size_t>(line) - 1];
}

void ManifestHeaderReader::skipTo(ManifestLine line) {
    const auto number = static_cast<std::size_t>(line);
    if (linesRead_ >= number) throw SetupError("the manifest's header is read in order");
    while (linesRead_ + 1 < number) {
        lines_.nextLine();
        ++linesRead_;
    }
}

std::string ManifestHeaderReader::read(ManifestLine line) {
    skipTo(line);
    ++linesRead_;
    return lines_.nextLine();
}

FileListReader::FileListReader(TextFileReader& textFiles, const std::string& manifestPath)
    : lines_(textFiles.openTextFile(manifestPath)) {
    ManifestHeaderReader(*lines_).skipTo(ManifestLine::MainExe);
}

std::optional<std::string> FileListReader::next() {
    if (!lines_) return std::nullopt;
    std::string line = lines_->nextLine();
    if (isBlank(line)) {
        close();
        return std::nullopt;
    }
    return line;
}

}  // namespace setup

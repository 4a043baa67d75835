#include "setup_settings.h"

#include "entry_rules.h"
#include "path_rules.h"
#include "setup_error.h"
#include "settings_check.h"
#include "text_rules.h"

namespace setup {

namespace {

// The folder the files are to come from, if it exists: the one named by the
// program name beside the setup program. Only a plain name is such a folder:
// "..\Private" or "C:\Other" would take the files from somewhere else, so
// they leave the setup program's own folder.
std::string candidateSourceFolder(const std::string& currentDir, const std::string& programName) {
    const std::string startFolder = withTrailingBackslash(currentDir);
    return isPlainName(programName) ? startFolder + programName + "\\" : startFolder;
}

}  // namespace

std::string sourceFolderFor(const std::string& currentDir, const std::string& programName,
                            FileLookup& files) {
    const std::string named = candidateSourceFolder(currentDir, programName);
    return files.folderExists(named) ? named : withTrailingBackslash(currentDir);
}

void loadSettings(SetupSettings& settings, SetupView& view, const SettingsSources& sources) {
    settings.MainExe.clear();
    settings.loaded = false;
    const std::string currentDir = sources.files.currentDirectory();
    // Without a folder to name it from there is no manifest to read.
    if (currentDir.empty()) return;
    settings.StartDir = withTrailingBackslash(currentDir);
    const std::string manifest = settings.StartDir + kManifestName;
    if (!sources.files.fileExists(manifest)) return;
    // A signed program loads nothing its publisher did not sign.
    if (const std::optional<std::string> why = sources.signatures.manifestSignatureProblem(manifest))
        throw SetupError(manifestNotSignedMessage(*why));

    // The manifest is closed when `lines` goes, on every path out of here.
    std::unique_ptr<LineSplitter> lines = sources.textFiles.openTextFile(manifest);
    ManifestHeaderReader header(*lines);
    settings.TitleText = header.read(ManifestLine::TitleText);

    settings.ProgramName = header.read(ManifestLine::ProgramName);
    settings.SourceDir = candidateSourceFolder(currentDir, settings.ProgramName);

    // A refused line stops loading before it is kept or shown.
    std::string installDir = header.read(ManifestLine::InstallDir);
    checkInstallFolderLine(installDir);
    checkNotNetworkFolder(installDir, sources.systemFolders);
    checkNotSystemFolder(installDir, sources.systemFolders);
    settings.InstallDir = std::move(installDir);
    view.setPathText(settings.InstallDir);

    settings.FileCount = textToInteger(header.read(ManifestLine::FileCount));
    std::string mainExe = header.read(ManifestLine::MainExe);
    checkMainProgramLine(mainExe);
    // Blank after trimming is no program: the same as an empty line 5.
    if (isBlank(mainExe)) mainExe.clear();
    settings.MainExe = std::move(mainExe);
    lines.reset();

    view.setBannerText(settings.TitleText);
    if (!sources.files.folderExists(settings.SourceDir)) settings.SourceDir = withTrailingBackslash(currentDir);
    settings.loaded = true;
    view.ending().settingsLoaded();
}

}  // namespace setup

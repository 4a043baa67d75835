/*
 * Decides whether an install folder may be used and words the message when it may not. The
 * existing levels are held and judged first, then the missing ones are made through the same held
 * object and judged again, while separate checks look at what the folder already contains. The
 * functions that judge levels show their message themselves; those that look at the contents only
 * answer, and leave showing a text to the caller.
 */
#include "folder_ownership.h"

#include "failure_list.h"
#include "manifest_layout.h"
#include "path_rules.h"
#include "setup_error.h"
#include "setup_settings.h"

namespace setup {

const char* const kOthersCanChangeReason = "can be changed by other users";

std::string folderLevelMessage(const std::string& level, const std::string& why, const std::string& done) {
    return "The folder '" + shownName(level) + "' " + why + ": nothing was " + done + ".";
}

namespace {

// True when every level passed; else shows why the first that did not may not be used.
bool levelsPassed(const HeldFolders& held, FileSystem& files, SetupView& view, const char* done) {
    std::string why;
    switch (held.finding()) {
    case LevelFinding::Fine:
        return true;
    case LevelFinding::Link:
        why = "leads to another place (a junction or symbolic link)";
        break;
    case LevelFinding::OthersCanChange:
        why = kOthersCanChangeReason;
        break;
    case LevelFinding::NotReadable:
        why = "could not be checked (" + files.errorText(held.findingError()) + ")";
        break;
    }
    view.showMessage(folderLevelMessage(held.findingLevel(), why, done));
    return false;
}

}  // namespace

// The caller has to keep the returned object for as long as it works in the folder, since the
// levels are let go with it. nullptr means that the message has already been shown.
std::unique_ptr<HeldFolders> holdInstallFolder(FileSystem& files, SetupView& view, const std::string& installFolder,
                                               const char* done) {
    std::unique_ptr<HeldFolders> held = files.holdFolderLevels(installFolder);
    if (!levelsPassed(*held, files, view, done)) return nullptr;
    return held;
}

bool makeInstallFolder(HeldFolders& held, FileSystem& files, SetupView& view, const std::string& installFolder) {
    // There are two ways to fail: a level that could not be made raises, while a new level with a
    // finding still counts as done here and is caught only by the second look at the levels.
    if (!held.makeMissingLevels()) throw createDirectoryError(installFolder);
    return levelsPassed(held, files, view, "installed");
}

std::optional<std::string> otherProgramIn(FileSystem& files, TextFileReader& textFiles,
                                          const std::string& installFolder, const std::string& programName) {
    const std::string kept = installFolder + kManifestName;
    if (!files.fileExists(kept)) return std::nullopt;
    const std::unique_ptr<LineSplitter> lines = textFiles.openTextFile(kept);
    std::string keptName = ManifestHeaderReader(*lines).read(ManifestLine::ProgramName);
    if (samePathIgnoringCase(keptName, programName)) return std::nullopt;
    return keptName;
}

std::string otherProgramMessage(const std::string& installFolder, const std::string& otherProgram) {
    return "The folder '" + shownName(installFolder) + "' holds the program '" + shownName(otherProgram) +
           "': uninstall it first or choose another folder. Nothing was installed.";
}

bool holdsOnlySetupOwnFiles(FileSystem& files, const std::string& installFolder) {
    // An empty folder passes, and so does one with a partial copy left in it; a missing folder or
    // one with a sub-folder does not.
    return files.folderHoldsOnly(installFolder,
                                 {kSetupProgramName, kManifestName, kManifestSignatureName, kPartialCopyName});
}

bool holdsOthersFiles(FileSystem& files, const std::string& installFolder) {
    // A missing folder holds nothing, and one with a manifest is left to otherProgramIn, so the
    // contents are looked at only in an existing folder without a manifest.
    return files.folderExists(installFolder) && !files.fileExists(installFolder + kManifestName) &&
           !holdsOnlySetupOwnFiles(files, installFolder);
}

std::string othersFilesMessage(const std::string& installFolder) {
    return "The folder '" + shownName(installFolder) +
           "' already holds files of another program or person: choose another folder. Nothing was installed.";
}

bool isSetupOwnFile(FileSystem& files, const std::string& folder, const std::string& entry) {
    const std::string path = folder + entry;
    // These are the same four names as in holdsOnlySetupOwnFiles: a change to one list belongs in
    // the other, or the two would disagree about which files are Setup's own.
    for (const char* own : {kSetupProgramName, kManifestName, kManifestSignatureName, kPartialCopyName})
        if (files.samePath(path, folder + own)) return true;
    return false;
}

bool entryRunsThroughLink(FileSystem& files, const std::string& folder, const std::string& entry) {
    for (std::size_t cut = nextSeparator(entry); cut != std::string::npos; cut = nextSeparator(entry, cut + 1)) {
        // A separator at the very start has no folder name before it, so the level would be the
        // base folder itself.
        if (cut == 0) continue;
        const std::string level = folder + entry.substr(0, cut);
        if (files.isReparsePoint(level)) return true;
        if (!files.folderExists(level)) return false;
    }
    return false;
}

}  // namespace setup

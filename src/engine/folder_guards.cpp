/*
 * Examines an install folder and words the refusals: it looks for a link on the way to the folder,
 * reads the program name from a manifest already there, and tells whether an entry is one of
 * Setup's own files.
 */
#include "folder_guards.h"

#include "failure_list.h"
#include "folder_links.h"
#include "manifest_layout.h"
#include "path_rules.h"
#include "setup_settings.h"

namespace setup {

// True means that the user has been told and the caller has to stop; done is the word that ends
// the message, such as "installed".
bool stoppedByLinkOnTheWay(FileSystem& files, SetupView& view, const std::string& installFolder, const char* done) {
    const std::string link = linkOnTheWayTo(files, installFolder);
    if (link.empty()) return false;
    view.showMessage("The folder '" + shownName(link) +
                     "' leads to another place (a junction or symbolic link): nothing was " + done + ".");
    return true;
}

std::optional<std::string> otherProgramIn(FileSystem& files, TextFileReader& textFiles,
                                          const std::string& installFolder, const std::string& programName) {
    const std::string kept = installFolder + kManifestName;
    if (!files.fileExists(kept)) return std::nullopt;
    const std::unique_ptr<LineSplitter> lines = textFiles.openTextFile(kept);
    std::string keptName = ManifestHeaderReader(*lines).read(ManifestLine::ProgramName);
    // A manifest of the same program gives the same answer as no manifest, so installing a program
    // over itself is not held up.
    if (samePathIgnoringCase(keptName, programName)) return std::nullopt;
    return keptName;
}

std::string otherProgramMessage(const std::string& installFolder, const std::string& otherProgram) {
    return "The folder '" + shownName(installFolder) + "' holds the program '" + shownName(otherProgram) +
           "': uninstall it first or choose another folder. Nothing was installed.";
}

bool isSetupOwnFile(FileSystem& files, const std::string& folder, const std::string& entry) {
    const std::string path = folder + entry;
    // samePath resolves both names first, so an entry such as "sub\..\Setup.exe" is recognised
    // too, which comparing the text would miss.
    return files.samePath(path, folder + kSetupProgramName) || files.samePath(path, folder + kManifestName);
}

}  // namespace setup

// Uninstall: shortcuts, then the listed files and the leftovers in the install
// folder, then the folder itself when nothing else remains in it.
#include <memory>
#include <string>
#include <vector>

#include "entry_rules.h"
#include "failure_list.h"
#include "folder_ownership.h"
#include "held_entry_folder.h"
#include "installed_app_entry.h"
#include "manifest_layout.h"
#include "outcome_page.h"
#include "path_rules.h"
#include "procedures.h"
#include "settings_check.h"
#include "shortcut_plan.h"

namespace setup {

namespace {

const char* const kUninstallIncomplete = "Uninstallation incomplete !";

// Files the installed application or an older setup may leave beside its own,
// and the partial copy an install that was ended while it wrote a file left.
const char* const kLeftoverFiles[] = {"Program.ini", "License.ini", kPartialCopyName};
// The setup's own copies go last, and only when everything else went: they are
// the way back to finish an uninstall that left files behind.
const char* const kSetupFiles[] = {kSetupProgramName, kManifestName, kManifestSignatureName};
const char* const kWayBackKept =
    "Setup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.";

// Deletes files of the install folder, each named by its full path, and
// remembers those that are still there afterwards. A read-only file refuses to
// be deleted, so its attribute goes first. A file that stays is listed with
// the reason its deletion gave. The running program file cannot go
// while it runs; the removal script takes it later, so it is no failure.
class FileRemover {
public:
    FileRemover(FileSystem& files, Programs& programs, const std::string& folder)
        : files_(files), folder_(folder), runningProgram_(programs.programFilePath()) {}

    void remove(const std::string& name) {
        // Through a link the file lies in some other folder: never ours to
        // delete. The entry's folders stay held until it is deleted, so none
        // can become a link meanwhile; one that others can change could have
        // been one before, and is not deleted through.
        const HeldEntryFolder levels(files_, folder_, name);
        if (!levels.usable()) {
            failed_.add(name);
            return;
        }
        const std::string path = folder_ + name;
        FileResult deleted;
        if (files_.fileExists(path)) {
            files_.clearReadOnly(path);
            deleted = files_.deleteFile(path);
        }
        // Asked again even when the first test said there was nothing: what
        // counts is that the file is gone, however the first test went.
        if (files_.fileExists(path) && !files_.samePath(path, runningProgram_)) failed_.add(name, deleted);
    }

    const FailureList& failed() const { return failed_; }

private:
    FileSystem& files_;
    const std::string folder_;
    const std::string runningProgram_;
    FailureList failed_;
};

}  // namespace

void uninstall(const SetupSettings& settings, SetupView& view, const UninstallRoles& roles) {
    if (!settingsReady(settings, view)) return;

    // Nothing is deleted, shortcuts included, when a link leads the install
    // folder elsewhere or other users can change it. The levels stay held
    // open until the end, so none can be swapped for another meanwhile.
    const std::unique_ptr<HeldFolders> held = holdInstallFolder(roles.files, view, settings.InstallDir, "removed");
    if (!held) return;

    removeShortcuts(settings, roles.files, roles.systemFolders, roles.shell);
    if (roles.otherShortcutScope)
        removeShortcuts(settings, roles.files, roles.systemFolders, *roles.otherShortcutScope);

    if (!roles.files.folderExists(settings.InstallDir)) {
        view.ending().note(ProcedureEnd::NotInstalled);
        // The files are gone already: an entry of this folder that is left
        // would only lead to an uninstaller that is not there.
        removeInstalledAppEntry(settings, roles.installedApps, roles.systemFolders);
        view.showMessage("Program is not installed !");
        return;
    }

    FailureList failed;
    bool wayBackKept = false;
    // The list comes from the copy of the manifest kept in the install folder.
    // Without it, a folder that holds only the setup's own files is what an
    // uninstall that was closed before its end (or waits for a restart) left,
    // or an install that was ended as it copied them: those go, and the folder.
    const std::string manifest = settings.InstallDir + kManifestName;
    const bool listFound = roles.files.fileExists(manifest);
    const bool onlySetupFilesLeft = !listFound && holdsOnlySetupOwnFiles(roles.files, settings.InstallDir);
    if (listFound || onlySetupFilesLeft) {
        view.enablePathBox();
        view.setPathLabel("Deleting ...");
        FileRemover remover(roles.files, roles.programs, settings.InstallDir);
        if (listFound) {
            FileListReader files(roles.textFiles, manifest);
            while (const std::optional<std::string> entry = files.next()) {
                view.setPathText(*entry);
                // An entry that would reach outside the folder, or name a device, is
                // never deleted. The setup's own copies are not deleted as entries:
                // they go last, below.
                if (isAcceptedEntry(*entry) && !isSetupOwnFile(roles.files, settings.InstallDir, *entry))
                    remover.remove(*entry);
            }
            files.close();
        }
        for (const char* leftover : kLeftoverFiles) remover.remove(leftover);
        for (const char* setupFile : kSetupFiles)
            if (remover.failed().empty()) remover.remove(setupFile);
        failed = remover.failed();
        wayBackKept = roles.files.fileExists(manifest);
        // The entry goes with the files, and stays while any is left, as the
        // way to run the uninstall again.
        if (failed.empty()) {
            const FileResult unlisted = removeInstalledAppEntry(settings, roles.installedApps, roles.systemFolders);
            if (!unlisted) failed.add(kInstalledAppsEntryName, unlisted);
        }

        // A folder that is the current directory (started from the installed
        // copy, it is) cannot be removed, so step out of it first: into its
        // parent, which exists whenever it does. Where that is refused, the
        // folder stays for the removal script. The folder's own handle goes
        // first (a held folder cannot be removed); its parent stays held.
        held->releaseDeepest();
        const std::string parent = parentFolderOf(settings.InstallDir);
        if (!parent.empty() && roles.files.setCurrentDirectory(parent) && roles.files.folderExists(settings.InstallDir))
            roles.files.removeFolder(settings.InstallDir);
    }

    // Input that came while the files went (a second click of a double click
    // on Start, say) is handled as during the work, where Start does nothing,
    // not by the finished page, where it would land on the OK picture.
    view.processPendingEvents();

    // Without the kept manifest nothing is known to be ours, so nothing was
    // removed: the page must not say "Completed".
    if (!listFound && !onlySetupFilesLeft) {
        showIncomplete(view, kUninstallIncomplete,
                       "Setup.ini is missing from the install folder: no file was removed.");
        return;
    }
    showOutcome(view, failed,
                {"Uninstallation Completed !", kUninstallIncomplete, "These files could not be removed:",
                 wayBackKept ? kWayBackKept : nullptr},
                roles.files);
}

}  // namespace setup

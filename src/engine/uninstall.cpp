// Uninstall: shortcuts, then the listed files and the leftovers in the install
// folder, then the folder itself when nothing else remains in it.
#include <string>
#include <vector>

#include "entry_rules.h"
#include "failure_list.h"
#include "finished_page.h"
#include "file_list.h"
#include "folder_links.h"
#include "path_rules.h"
#include "procedures.h"
#include "settings_check.h"
#include "shortcut_plan.h"

namespace setup {

namespace {

// Files the installed application or an older setup may leave beside its own.
const char* const kLeftoverFiles[] = {"Setup.exe", "Setup.ini", "Program.ini", "License.ini"};

// Deletes files named relative to the current directory (the install folder)
// and remembers those that existed and are still there afterwards. The running
// program file cannot go while it runs; the removal script takes it later, so
// it is no failure.
class FileRemover {
public:
    explicit FileRemover(PlatformServices& platform)
        : platform_(platform),
          folder_(withTrailingBackslash(platform.currentDirectory())),
          runningProgram_(platform.programFilePath()) {}

    void remove(const std::string& name) {
        // Through a link the file lies in some other folder: never ours to delete.
        if (entryRunsThroughLink(platform_, "", name)) {
            failed_.add(name);
            return;
        }
        if (!platform_.fileExists(name)) return;
        platform_.deleteFile(name);
        if (platform_.fileExists(name) && !samePathIgnoringCase(folder_ + name, runningProgram_))
            failed_.add(name);
    }

    const FailureList& failed() const { return failed_; }

private:
    PlatformServices& platform_;
    const std::string folder_;
    const std::string runningProgram_;
    FailureList failed_;
};

}  // namespace

void uninstall(const SetupSettings& settings, SetupView& view, PlatformServices& platform) {
    if (!settingsReady(settings, view)) return;

    removeShortcuts(settings, platform);
    platform.setCurrentDirectory(settings.InstallDir);

    // On the ready page the path box holds InstallDir.
    if (!platform.folderExists(view.pathText())) {
        view.showMessage("Program is not installed !");
        return;
    }

    FailureList failed;
    if (platform.fileExists(kManifestName)) {
        // The manifest read here is the copy kept in the install folder.
        FileListReader files(platform);
        view.enablePathBox();
        view.setPathLabel("Deleting ...");
        FileRemover remover(platform);
        while (const std::optional<std::string> entry = files.next()) {
            view.setPathText(*entry);
            // An entry that would reach outside the folder, or name a device, is
            // never deleted.
            if (isAcceptedEntry(*entry)) remover.remove(*entry);
        }
        files.close();
        for (const char* leftover : kLeftoverFiles) remover.remove(leftover);
        failed = remover.failed();

        // A folder that is the current directory cannot be removed, so step out
        // of it first: into its parent, which exists whenever it does.
        const std::string parent = parentFolderOf(settings.InstallDir);
        if (!parent.empty()) platform.setCurrentDirectory(parent);
        if (platform.folderExists(settings.InstallDir)) platform.removeFolder(settings.InstallDir);
    }

    showOutcome(view, failed,
                {"Uninstallation Completed !", "Uninstallation incomplete !", "These files could not be removed:"});
}

}  // namespace setup

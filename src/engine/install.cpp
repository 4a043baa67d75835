// Install: the install folder, the shortcuts, the setup program and its manifest,
// then every listed file with its name on show, a progress step and a pause.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entry_rules.h"
#include "failure_list.h"
#include "finished_page.h"
#include "folder_guards.h"
#include "folder_links.h"
#include "manifest_layout.h"
#include "procedures.h"
#include "progress_step.h"
#include "settings_check.h"
#include "setup_error.h"
#include "shortcut_plan.h"

namespace setup {

namespace {

const unsigned kPauseAfterEachFileMs = 300;

// One copy of an install: done when the target holds the file afterwards and
// is not read-only. Started from the installed copy, source and target can be
// the same file; Windows refuses that copy, but nothing is missing, so it is
// not tried. A read-only target (left by an earlier install from a CD, say)
// would refuse to be overwritten, and a read-only copy could not be removed
// later, so the attribute goes before and after.
FileResult copyForInstall(FileSystem& files, const std::string& source, const std::string& target) {
    if (files.samePath(source, target))
        return files.fileExists(target) ? FileResult::done() : FileResult::failed(kNoErrorCode);
    files.clearReadOnly(target);  // fails when there is no target yet
    const FileResult copied = files.copyFile(source, target);
    if (copied && !files.clearReadOnly(target)) return FileResult::failed(kNoErrorCode);
    return copied;
}

// True when the entry, in the folder, runs through a link or is one itself:
// the file would come from, or the copy land in, some other folder.
bool linkedEntry(FileSystem& files, const std::string& folder, const std::string& entry) {
    return entryRunsThroughLink(files, folder, entry) || files.isReparsePoint(folder + entry);
}

}  // namespace

void install(const SetupSettings& settings, SetupView& view, const InstallRoles& roles) {
    if (!settingsReady(settings, view)) return;

    // Nothing is written, shortcuts included, into a folder that a link leads
    // elsewhere, that other users can change, that another program's setup
    // keeps (its uninstall would then remove our files and leave its own) or
    // that holds somebody's files. The levels stay held open until the end,
    // so none can be swapped for another while the files are copied.
    std::unique_ptr<HeldFolders> held = holdInstallFolder(roles.files, view, settings.InstallDir, "installed");
    if (!held) return;
    if (const std::optional<std::string> other =
            otherProgramIn(roles.files, roles.textFiles, settings.InstallDir, settings.ProgramName)) {
        view.showMessage(otherProgramMessage(settings.InstallDir, *other));
        return;
    }
    if (holdsOthersFiles(roles.files, settings.InstallDir)) {
        view.showMessage(othersFilesMessage(settings.InstallDir));
        return;
    }

    // Read before anything is made: a registry value of the wrong type stops
    // the install here.
    const ShortcutPlan shortcuts = buildShortcutPlan(readShellFolders(roles.shell), settings.ProgramName);

    const std::string manifest = settings.StartDir + kManifestName;
    if (!roles.files.forceFolders(settings.InstallDir)) throw createDirectoryError(settings.InstallDir);
    // Held again now that the missing levels exist, before the first hold
    // lets go: one could have been made a link since.
    held = holdInstallFolder(roles.files, view, settings.InstallDir, "installed");
    if (!held) return;
    if (!roles.files.fileExists(manifest)) return;

    // The shortcuts point into the folder, so they come once it has passed.
    createShortcuts(settings, shortcuts, roles.files, roles.shell);

    view.enablePathBox();
    view.setPathLabel("Copying ...");

    FailureList failed;
    // The program that runs and the manifest it loaded, kept under their
    // fixed names: they let the install be undone from its folder. A file
    // named Setup.exe beside a setup called something else is not this
    // program, and the Uninstall shortcut would run it with administrator
    // rights.
    const std::pair<std::string, const char*> setupFiles[] = {{roles.programs.programFilePath(), kSetupProgramName},
                                                               {manifest, kManifestName}};
    for (const auto& [source, name] : setupFiles) {
        const FileResult copied = source.empty() ? FileResult::failed(kNoErrorCode)
                                                 : copyForInstall(roles.files, source, settings.InstallDir + name);
        if (!copied) failed.add(name, copied);
    }

    const int step = progressStep(settings.FileCount);
    FileListReader files(roles.textFiles, manifest);
    while (const std::optional<std::string> entry = files.next()) {
        view.setPathText(*entry);
        view.processPendingEvents();
        // An entry that would reach outside either folder, name a device,
        // replace the setup's own copies, or run through or be a link in
        // either folder is never copied, and so has no reason from Windows.
        const bool refused = !isAcceptedEntry(*entry) || isSetupOwnFile(roles.files, settings.InstallDir, *entry) ||
                             linkedEntry(roles.files, settings.InstallDir, *entry) ||
                             linkedEntry(roles.files, settings.SourceDir, *entry);
        const FileResult copied =
            refused ? FileResult::failed(kNoErrorCode)
                    : copyForInstall(roles.files, settings.SourceDir + *entry, settings.InstallDir + *entry);
        if (!copied) failed.add(*entry, copied);
        view.setProgress(view.progress() + step);
        roles.clock.sleep(kPauseAfterEachFileMs);
    }
    files.close();

    view.setProgress(100);
    showOutcome(view, failed,
                {"Installation Completed !", "Installation incomplete !", "These files could not be copied:"},
                roles.files);
}

}  // namespace setup

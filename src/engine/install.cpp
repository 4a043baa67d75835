// Install: the install folder, the shortcuts, the setup program and its manifest,
// then every listed file with its name on show, a progress step and a pause.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entry_rules.h"
#include "failure_list.h"
#include "folder_ownership.h"
#include "held_entry_folder.h"
#include "installed_app_entry.h"
#include "manifest_layout.h"
#include "outcome_page.h"
#include "package_check.h"
#include "package_seal.h"
#include "path_rules.h"
#include "procedures.h"
#include "progress_step.h"
#include "settings_check.h"
#include "shortcut_plan.h"

namespace setup {

namespace {

const unsigned kPauseAfterEachFileMs = 300;

// Removes what an interrupted copy left under the partial copy's name; true
// when nothing is there afterwards. The install folder is held and only
// administrators may change it, so a file of that name in it is ours.
bool removePartialCopy(FileSystem& files, const std::string& partial) {
    if (!files.fileExists(partial)) return true;
    files.clearReadOnly(partial);
    files.deleteFile(partial);
    return !files.fileExists(partial);
}

// One copy of an install: done when the target holds the file afterwards.
// The file is written whole under the partial copy's name, then moved over
// the target: never written into the target's data, which its hard links
// share, and a crash leaves the old file or the new one. `meanwhile` runs
// between the two (the pause after each file), while the copy reaches the
// disk. Started from the installed copy, source and target can be the same
// file; nothing is missing then, so it is not copied. A read-only target (left
// by an earlier install from a CD, say) would refuse to be replaced, so its
// attribute goes first; the copy is never read-only.
// With `sealedHash`, a copy whose bytes hash otherwise is never moved over the
// target (Refusal::ChangedContent).
FileResult copyForInstall(FileSystem& files, const std::string& source, const std::string& within,
                          const std::string& target, const std::string& partial,
                          const std::function<void()>& meanwhile = [] {}, const std::string& sealedHash = "") {
    if (files.samePath(source, target)) {
        meanwhile();
        return files.fileExists(target) ? FileResult::done() : FileResult::failed(kNoErrorCode);
    }
    MadeCopy made = files.copyToNewFile(source, within, partial);
    meanwhile();
    FileResult copied = made.result;
    if (made.copy && !sealedHash.empty() && made.copy->sha256() != sealedHash) {
        copied = FileResult::refused(Refusal::ChangedContent);
        made.copy.reset();  // removed: it never takes the target's name
    }
    if (made.copy) {
        files.clearReadOnly(target);  // fails when there is no target yet
        copied = made.copy->moveOver(target);
        made.copy.reset();  // removed unless it was moved
    }
    if (!copied) removePartialCopy(files, partial);
    return copied;
}

// True when the source entry runs through a link or is one itself: the file
// would come from some other folder. (The copy's own check that the file it
// opened lies in the package folder backs this up.)
bool linkedSource(FileSystem& files, const std::string& folder, const std::string& entry) {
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
    const std::unique_ptr<HeldFolders> held = holdInstallFolder(roles.files, view, settings.InstallDir, "installed");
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
    const std::string programFile = roles.programs.programFilePath();
    // A package cut short, changed or too big for the drive stops here, with
    // nothing written.
    if (roles.files.fileExists(manifest))
        if (const std::optional<std::string> problem =
                packageProblem(settings, roles.files, roles.textFiles, manifest, programFile)) {
            view.showMessage(*problem);
            return;
        }
    // Each missing level is made and held before the next, so none is made
    // through a link put in place meanwhile.
    if (!makeInstallFolder(*held, roles.files, view, settings.InstallDir)) return;
    if (!roles.files.fileExists(manifest)) return;

    // The shortcuts point into the folder, so they come once it has passed.
    createShortcuts(settings, shortcuts, roles.files, roles.systemFolders, roles.shell);

    view.enablePathBox();
    view.setPathLabel("Copying ...");

    // An uninstall that could not write its removal script left its Setup.exe
    // and the folder to the next restart: they are this install's now, and
    // the restart must not take them.
    roles.files.keepAtRestart(settings.InstallDir + kSetupProgramName);
    roles.files.keepAtRestart(withoutTrailingBackslash(settings.InstallDir));

    // Left by an install that was ended while it wrote a file: every copy is
    // first made under that name, which must be free.
    const std::string partial = settings.InstallDir + kPartialCopyName;
    removePartialCopy(roles.files, partial);

    FailureList failed;
    // What the files put into the folder weigh, for the entry in the list of
    // installed programs.
    std::uint64_t installedBytes = 0;
    // The program that runs and the manifest it loaded, kept under their
    // fixed names: they let the install be undone from its folder. A file
    // named Setup.exe beside a setup called something else is not this
    // program, and the Uninstall shortcut would run it with administrator
    // rights. The manifest is read where it was loaded, in the start folder;
    // the running program is the file Windows started, read as a file of its
    // own folder, with the same checks as every other.
    struct SetupFile {
        std::string source;
        std::string within;
        const char* name;
    };
    const SetupFile setupFiles[] = {{programFile, folderPartOf(programFile), kSetupProgramName},
                                    {manifest, settings.StartDir, kManifestName}};
    for (const SetupFile& file : setupFiles) {
        const FileResult copied =
            file.source.empty()
                ? FileResult::failed(kNoErrorCode)
                : copyForInstall(roles.files, file.source, file.within, settings.InstallDir + file.name, partial);
        if (!copied) failed.add(file.name, copied);
        else installedBytes += roles.files.fileSize(settings.InstallDir + file.name).value_or(0);
    }
    // The manifest's signature goes with it, so that the installed Setup.exe
    // checks the manifest beside it as this one did.
    const std::string signature = settings.StartDir + kManifestSignatureName;
    if (roles.files.fileExists(signature)) {
        const FileResult copied = copyForInstall(roles.files, signature, settings.StartDir,
                                                 settings.InstallDir + kManifestSignatureName, partial);
        if (!copied) failed.add(kManifestSignatureName, copied);
    }

    const int step = progressStep(settings.FileCount);
    FileListReader files(roles.textFiles, manifest);
    // Read in step with the list: the check above found a line for each entry.
    SealReader seal(roles.textFiles, manifest);
    bool anyEntry = false;
    while (const std::optional<std::string> entry = files.next()) {
        anyEntry = true;
        const std::optional<SealedFile> sealed = seal.sealed() ? seal.next() : std::nullopt;
        // A manifest changed since the check can only lose the hash: none of
        // its files is then taken as sealed.
        std::string sealedHash;
        if (seal.sealed())
            sealedHash = sealed && sealed->wellFormed && sealed->name == *entry ? sealed->sha256 : "-";
        view.setPathText(*entry);
        view.processPendingEvents();
        // An entry that would reach outside either folder, name a device,
        // replace the setup's own copies, run through a folder of the install
        // folder that is a link or that others can change, be a link there,
        // or run through or be a link in the source folder is never copied,
        // and so has no reason from Windows. Its folders in the install folder
        // stay held until it is copied.
        std::optional<HeldEntryFolder> targetFolder;
        const bool refused = !isAcceptedEntry(*entry) || isSetupOwnFile(roles.files, settings.InstallDir, *entry) ||
                             !targetFolder.emplace(roles.files, settings.InstallDir, *entry).usable() ||
                             roles.files.isReparsePoint(settings.InstallDir + *entry) ||
                             linkedSource(roles.files, settings.SourceDir, *entry);
        const auto pause = [&] { roles.clock.sleep(kPauseAfterEachFileMs); };
        FileResult copied = FileResult::failed(kNoErrorCode);
        if (refused)
            pause();
        else
            copied = copyForInstall(roles.files, settings.SourceDir + *entry, settings.SourceDir,
                                    settings.InstallDir + *entry, partial, pause, sealedHash);
        if (!copied) failed.add(*entry, copied);
        else installedBytes += roles.files.fileSize(settings.InstallDir + *entry).value_or(0);
        view.setProgress(view.progress() + step);
        // A changed file means a changed package: nothing more of it is installed.
        if (copied.refusal() == Refusal::ChangedContent) break;
    }
    files.close();
    seal.close();
    // Input that came during the last file is handled as during the copy
    // (Exit ends the program after it, Start and the options do nothing),
    // not by the finished page, where a click on Start's place would land on
    // the OK picture.
    if (anyEntry) view.processPendingEvents();

    // Written also when some file failed: the entry is the way to uninstall
    // what did get there.
    const FileResult listed =
        writeInstalledAppEntry(settings, roles.installedApps, roles.systemFolders, installedBytes);
    if (!listed) failed.add(kInstalledAppsEntryName, listed);

    view.setProgress(100);
    showOutcome(view, failed,
                {"Installation Completed !", "Installation incomplete !", "These files could not be copied:"},
                roles.files);
}

}  // namespace setup

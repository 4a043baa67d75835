#include "shortcut_plan.h"

#include <optional>

#include "entry_rules.h"
#include "path_rules.h"
#include "shortcut_place.h"
#include "text_rules.h"

namespace setup {

namespace {

const char* const kShellFoldersKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
const char* const kShellFoldersSubKey = "Shell Folders";

// The value as read, then exactly one "\" and the rest, even when the value
// already ends with one: the link path must be the same on install and uninstall,
// whatever the registry holds.
std::string under(const std::string& folder, const std::string& rest) { return folder + "\\" + rest; }

// True when the shortcut file is a shell link whose target lies in the folder
// (or is it), both as Windows resolves them.
bool pointsInto(Shell& shell, SystemFolders& systemFolders, const std::string& linkPath, const std::string& folder) {
    const std::optional<std::string> target = shell.linkTarget(linkPath);
    return target && !target->empty() &&
           isFolderOrBelow(systemFolders.resolvedPath(*target), systemFolders.resolvedPath(folder));
}

}  // namespace

ShellFolders readShellFolders(Shell& shell) {
    auto read = [&shell](const char* name) {
        return shell.readRegistryString(kShellFoldersKey, kShellFoldersSubKey, name);
    };
    ShellFolders folders;
    folders.Desktop = read("Desktop");
    folders.StartMenu = read("Start Menu");
    folders.Programs = read("Programs");
    folders.StartUp = read("StartUp");
    folders.AppData = read("AppData");
    return folders;
}

ShortcutPlan buildShortcutPlan(const ShellFolders& folders, const std::string& programName) {
    ShortcutPlan plan;
    // The name becomes a file and a folder name inside each shell folder. One
    // that climbs out of them ("..\Demo") or names no file (blank) would write
    // links elsewhere, and uninstall would delete whatever lies there.
    if (!isPlainName(programName)) return plan;
    const std::string linkName = programName + ".lnk";
    auto add = [&plan](const std::string& folder, const std::string& rest, ShortcutKind kind,
                       bool inGroup, const std::string& groupName) {
        if (isBlank(folder)) return;
        ShortcutSpec row;
        row.linkPath = under(folder, rest);
        row.kind = kind;
        if (inGroup) row.groupFolder = under(folder, groupName);
        plan.push_back(row);
    };
    const std::string inGroup = programName + "\\";
    add(folders.Desktop, linkName, ShortcutKind::Main, false, "");
    add(folders.StartMenu, linkName, ShortcutKind::Main, false, "");
    add(folders.Programs, inGroup + linkName, ShortcutKind::Main, true, programName);
    add(folders.StartUp, linkName, ShortcutKind::Main, false, "");
    add(folders.AppData, "Microsoft\\Internet Explorer\\Quick Launch\\" + linkName, ShortcutKind::Main, false, "");
    add(folders.Programs, inGroup + "Uninstall.lnk", ShortcutKind::Uninstall, true, programName);
    return plan;
}

void createShortcuts(const SetupSettings& settings, FileSystem& files, SystemFolders& systemFolders, Shell& shell) {
    // The plan first: a registry value of the wrong type stops here, before any
    // shortcut is written.
    createShortcuts(settings, buildShortcutPlan(readShellFolders(shell), settings.ProgramName), files, systemFolders,
                    shell);
}

void createShortcuts(const SetupSettings& settings, const ShortcutPlan& plan, FileSystem& files,
                     SystemFolders& systemFolders, Shell& shell) {
    // Only one object per kind is made; each is saved to every place of its kind.
    auto saveAll = [&](ShellLink& link, ShortcutKind kind) {
        for (const ShortcutSpec& row : plan) {
            if (row.kind != kind) continue;
            // Looked at before the group folder is made: that too would be
            // made wherever a link in the path leads.
            if (!isSafeShortcutPlace(files, systemFolders, row.linkPath)) continue;
            if (!row.groupFolder.empty()) files.createFolder(row.groupFolder);
            link.save(row.linkPath);  // a shortcut that cannot be saved is not worth stopping for
        }
    };
    const std::unique_ptr<ShellLink> mainLink =
        shell.createShellLink(settings.InstallDir + settings.MainExe, settings.InstallDir);
    saveAll(*mainLink, ShortcutKind::Main);
    const std::unique_ptr<ShellLink> uninstallLink =
        shell.createShellLink(settings.InstallDir + kSetupProgramName, settings.InstallDir);
    saveAll(*uninstallLink, ShortcutKind::Uninstall);
}

void removeShortcuts(const SetupSettings& settings, FileSystem& files, SystemFolders& systemFolders, Shell& shell) {
    const ShortcutPlan plan = buildShortcutPlan(readShellFolders(shell), settings.ProgramName);
    std::string groupFolder;
    for (const ShortcutSpec& row : plan) {
        // A deletion through a link would take a file of the same name
        // wherever it leads; install never wrote there.
        if (!isSafeShortcutPlace(files, systemFolders, row.linkPath)) continue;
        // A file of the same name that leads elsewhere is another program's
        // shortcut, or no shortcut at all.
        if (files.fileExists(row.linkPath) && pointsInto(shell, systemFolders, row.linkPath, settings.InstallDir))
            files.deleteFile(row.linkPath);
        if (!row.groupFolder.empty()) groupFolder = row.groupFolder;
    }
    // Removal fails while the group still holds something else, and then the
    // group stays: it is not ours alone any more.
    if (!groupFolder.empty() && files.folderExists(groupFolder)) files.removeFolder(groupFolder);
}

}  // namespace setup

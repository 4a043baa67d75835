#pragma once
// Where the shortcut files go: five per-user shell folders give up to six link
// files, built fresh from the registry each time so that uninstall finds
// exactly what install wrote.
#include <string>
#include <vector>

#include "file_roles.h"
#include "shell_role.h"
#include "setup_settings.h"
#include "system_folders_role.h"

namespace setup {

// The five folder values as read, untrimmed ("" when missing).
struct ShellFolders {
    std::string Desktop;
    std::string StartMenu;
    std::string Programs;
    std::string StartUp;
    std::string AppData;
};

enum class ShortcutKind { Main, Uninstall };

struct ShortcutSpec {
    std::string linkPath;
    ShortcutKind kind = ShortcutKind::Main;
    std::string groupFolder;  // set only inside the program group
};

using ShortcutPlan = std::vector<ShortcutSpec>;

// Reads HKCU "Software\MicroSoft\Windows\CurrentVersion\Explorer", "Shell Folders".
ShellFolders readShellFolders(Shell& shell);

// The rows in their fixed order; a row whose folder value is blank is left out.
ShortcutPlan buildShortcutPlan(const ShellFolders& folders, const std::string& programName);

// Writes the main shortcut (rows 1-5, one link object) and the uninstall
// shortcut (row 6, its own object). A row whose place is not safe
// (isSafeShortcutPlace) is skipped; save failures are ignored.
void createShortcuts(const SetupSettings& settings, FileSystem& files, SystemFolders& systemFolders, Shell& shell);
// The same from a plan read earlier.
void createShortcuts(const SetupSettings& settings, const ShortcutPlan& plan, FileSystem& files,
                     SystemFolders& systemFolders, Shell& shell);

// Deletes each existing link file whose place is safe, then the group folder
// if it is empty.
void removeShortcuts(const SetupSettings& settings, FileSystem& files, SystemFolders& systemFolders, Shell& shell);

}  // namespace setup

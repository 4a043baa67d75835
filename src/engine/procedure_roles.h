#pragma once
// The roles each procedure acts through, and nothing more: a reader sees from a
// procedure's signature what it can touch. Each set can be made from the single
// roles or from one object that plays all of them (the platform).
#include <type_traits>

#include "clock_role.h"
#include "file_roles.h"
#include "installed_apps_role.h"
#include "manifest_signature_role.h"
#include "program_role.h"
#include "shell_role.h"
#include "system_folders_role.h"
#include "text_file_roles.h"

namespace setup {

template <class Platform, class... Roles>
constexpr bool kPlaysRoles = (std::is_base_of_v<Roles, Platform> && ...);

// Install: the files it copies, the manifest list it reads, the shortcuts it
// writes (and which of their places lie on other machines), the running
// program file it keeps, the pause after each file and the entry in the
// list of installed programs.
struct InstallRoles {
    InstallRoles(FileSystem& files, TextFileReader& textFiles, Shell& shell, SystemFolders& systemFolders,
                 Programs& programs, Clock& clock, InstalledApps& installedApps)
        : files(files), textFiles(textFiles), shell(shell), systemFolders(systemFolders), programs(programs),
          clock(clock), installedApps(installedApps) {}
    template <class Platform,
              std::enable_if_t<kPlaysRoles<Platform, FileSystem, TextFileReader, Shell, SystemFolders, Programs, Clock,
                                           InstalledApps>,
                               int> = 0>
    InstallRoles(Platform& platform)
        : InstallRoles(platform, platform, platform, platform, platform, platform, platform) {}

    FileSystem& files;
    TextFileReader& textFiles;
    Shell& shell;
    SystemFolders& systemFolders;
    Programs& programs;
    Clock& clock;
    InstalledApps& installedApps;
    // The shell folders of the other scope, for the uninstall Start may run
    // with these roles (UninstallRoles::otherShortcutScope).
    Shell* otherShortcutScope = nullptr;
};

// Uninstall: the files it deletes, the manifest list it reads, the shortcuts it
// removes (and which of their places lie on other machines) and the running
// program, which is no failure to leave behind, and the entry in the list of
// installed programs.
struct UninstallRoles {
    UninstallRoles(FileSystem& files, TextFileReader& textFiles, Shell& shell, SystemFolders& systemFolders,
                   Programs& programs, InstalledApps& installedApps)
        : files(files), textFiles(textFiles), shell(shell), systemFolders(systemFolders), programs(programs),
          installedApps(installedApps) {}
    template <class Platform,
              std::enable_if_t<kPlaysRoles<Platform, FileSystem, TextFileReader, Shell, SystemFolders, Programs,
                                           InstalledApps>,
                               int> = 0>
    UninstallRoles(Platform& platform) : UninstallRoles(platform, platform, platform, platform, platform, platform) {}
    // Install's roles hold every one of uninstall's (Start runs either or both).
    UninstallRoles(const InstallRoles& roles)
        : UninstallRoles(roles.files, roles.textFiles, roles.shell, roles.systemFolders, roles.programs,
                         roles.installedApps) {
        otherShortcutScope = roles.otherShortcutScope;
    }

    FileSystem& files;
    TextFileReader& textFiles;
    Shell& shell;
    SystemFolders& systemFolders;
    Programs& programs;
    InstalledApps& installedApps;
    // The shell folders of the other scope (all users, or the running
    // account's), whose shortcuts go too when set: an install for all users
    // is undone by an uninstall started without being told so.
    Shell* otherShortcutScope = nullptr;
};

// The OK step: the folders it enters and the old script it deletes, the
// removal script it writes, the programs it starts.
struct FinishRoles {
    FinishRoles(FileSystem& files, TextFileWriter& scripts, Programs& programs)
        : files(files), scripts(scripts), programs(programs) {}
    template <class Platform,
              std::enable_if_t<kPlaysRoles<Platform, FileSystem, TextFileWriter, Programs>, int> = 0>
    FinishRoles(Platform& platform) : FinishRoles(platform, platform, platform) {}

    FileSystem& files;
    TextFileWriter& scripts;
    Programs& programs;
};

// Loading the settings: the start folder, the manifest there and its
// signature, the package folder beside it, and the system's folders that may
// not be the install folder. Nothing is changed.
struct SettingsSources {
    SettingsSources(FileLookup& files, TextFileReader& textFiles, SystemFolders& systemFolders,
                    ManifestSignatures& signatures)
        : files(files), textFiles(textFiles), systemFolders(systemFolders), signatures(signatures) {}
    template <class Platform,
              std::enable_if_t<kPlaysRoles<Platform, FileLookup, TextFileReader, SystemFolders, ManifestSignatures>,
                               int> = 0>
    SettingsSources(Platform& platform) : SettingsSources(platform, platform, platform, platform) {}

    FileLookup& files;
    TextFileReader& textFiles;
    SystemFolders& systemFolders;
    ManifestSignatures& signatures;
};

}  // namespace setup

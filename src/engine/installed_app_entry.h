#pragma once
// This program's entry in the machine's list of installed programs: its key,
// what it holds, and when it is written and removed. An entry under the same
// key that names another folder belongs to another program and is never
// changed or removed.
#include <cstdint>
#include <string>
#include <vector>

#include "file_result.h"
#include "installed_apps_role.h"
#include "setup_settings.h"
#include "system_folders_role.h"

namespace setup {

// What a failure list calls the entry.
extern const char* const kInstalledAppsEntryName;

// The same for every install of this program into this folder, whatever
// spelling of the folder the manifest uses: the program name (line 2; "Setup"
// when it is no plain name or too long for a key), "_", and eight hex digits
// of a hash of the folder as Windows resolves it, case folded. Readable in
// the registry and in a deployment tool's list, and two installs of the
// program into two folders get two entries.
std::string installedAppKey(const SetupSettings& settings, SystemFolders& systemFolders);

// The values of the entry of an install that put `installedBytes` into the
// folder, on `date`.
std::vector<EntryValue> installedAppValues(const SetupSettings& settings, SystemFolders& systemFolders,
                                           const ProgramVersion& version, std::uint64_t installedBytes,
                                           const CalendarDate& date);

// Sets `ours` when the entry of the key names this install folder (it is
// ours to write again or to remove), or when there is no entry; failed when
// the entry cannot be read.
FileResult entryIsOurs(const SetupSettings& settings, InstalledApps& apps, SystemFolders& systemFolders,
                       const std::string& key, bool& ours);

// After an install: writes the entry, unless the key holds another
// program's (then done, and nothing changed). Failed when the entry could
// not be read or written. The main program's version
// resource is read from its installed copy.
FileResult writeInstalledAppEntry(const SetupSettings& settings, InstalledApps& apps, SystemFolders& systemFolders,
                                  std::uint64_t installedBytes);
// After an uninstall that left none of the files: removes the entry, unless
// it is another program's (then done, and nothing changed). Failed when the
// entry could not be read or removed.
FileResult removeInstalledAppEntry(const SetupSettings& settings, InstalledApps& apps, SystemFolders& systemFolders);

}  // namespace setup

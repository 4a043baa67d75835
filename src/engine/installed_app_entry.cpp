/*
 * Writes and removes the program's entry in the machine's list of installed programs. Both start
 * alike: the key is computed from the program name and the resolved install folder, then the entry
 * already under that key is judged by its InstallLocation, and only one that names this folder, or
 * none at all, lets the work go on. The InstallLocation written by an install is what later checks
 * read back, so it must stay among the values.
 */
#include "installed_app_entry.h"

#include <limits>

#include "entry_rules.h"
#include "path_rules.h"
#include "text_rules.h"

namespace setup {

const char* const kInstalledAppsEntryName = "The entry in Installed apps";

namespace {

// A registry key's name holds at most 255 characters.
const std::size_t kLongestNamePart = 200;

// The folder as Windows resolves it, without its trailing "\".
std::string resolvedFolder(const std::string& folder, SystemFolders& systemFolders) {
    return withoutTrailingBackslash(systemFolders.resolvedPath(folder));
}

// FNV-1a, 32 bits: stable across builds and machines, which std::hash is not.
std::uint32_t folderHash(const std::string& folder) {
    std::uint32_t hash = 2166136261u;
    for (char c : folder) {
        // Slashes and ASCII case are folded first, so "C:/Apps" and "c:\apps" hash alike.
        const char folded = c == '/' ? '\\' : asciiLower(c);
        // Through unsigned char, because a negative plain char would be sign-extended and change
        // the upper 24 bits too, giving a different key.
        hash ^= static_cast<unsigned char>(folded);
        hash *= 16777619u;
    }
    return hash;
}

std::string dateText(const CalendarDate& date) {
    return decimalDigits(static_cast<unsigned>(date.year), 4) + decimalDigits(static_cast<unsigned>(date.month), 2) +
           decimalDigits(static_cast<unsigned>(date.day), 2);
}

std::uint32_t kibibytes(std::uint64_t bytes) {
    // Rounded up without adding to the byte count first, which could overflow: 1025 bytes give 1 +
    // 1 = 2, 1024 give 1 and 0 gives 0.
    const std::uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
    // The entry takes a 32-bit number, so a larger size is capped instead of wrapping round to a
    // small one.
    return kib > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(kib);
}

}  // namespace

std::string installedAppKey(const SetupSettings& settings, SystemFolders& systemFolders) {
    // With 200 characters of name, "_" and 8 hex digits, a key has at most 209 characters, within
    // the limit of 255.
    const bool readable = isPlainName(settings.ProgramName) && settings.ProgramName.size() <= kLongestNamePart;
    const std::string hash = upperHexDigits(folderHash(resolvedFolder(settings.InstallDir, systemFolders)), 8);
    return (readable ? settings.ProgramName : std::string("Setup")) + "_" + hash;
}

std::vector<EntryValue> installedAppValues(const SetupSettings& settings, SystemFolders& systemFolders,
                                           const ProgramVersion& version, std::uint64_t installedBytes,
                                           const CalendarDate& date) {
    // The folder as Windows names it: "\" between levels, long names, which
    // is what a command line and a reader of the list expect.
    const std::string folder = withTrailingBackslash(resolvedFolder(settings.InstallDir, systemFolders));
    const std::string setupProgram = "\"" + folder + kSetupProgramName + "\" /uninstall";
    std::vector<EntryValue> values;
    // The list shows an entry only with a name.
    values.push_back({"DisplayName", isBlank(settings.TitleText) ? settings.ProgramName : settings.TitleText});
    if (!isBlank(settings.MainExe)) values.push_back({"DisplayIcon", folder + settings.MainExe});
    if (!version.productVersion.empty()) values.push_back({"DisplayVersion", version.productVersion});
    if (!version.companyName.empty()) values.push_back({"Publisher", version.companyName});
    values.push_back({"InstallLocation", folder});
    values.push_back({"UninstallString", setupProgram});
    values.push_back({"QuietUninstallString", setupProgram + " /quiet"});
    values.push_back({"NoModify", std::uint32_t{1}});
    values.push_back({"NoRepair", std::uint32_t{1}});
    values.push_back({"EstimatedSize", kibibytes(installedBytes)});
    values.push_back({"InstallDate", dateText(date)});
    return values;
}

FileResult entryIsOurs(const SetupSettings& settings, InstalledApps& apps, SystemFolders& systemFolders,
                       const std::string& key, bool& ours) {
    std::optional<std::string> location;
    // No entry leaves the location unset and counts as ours; an entry without the text gives ""
    // and does not; a failed read leaves ours false.
    const FileResult read = apps.entryText(key, "InstallLocation", location);
    // An entry without a folder cannot be told to be ours.
    ours = read && (!location || (!isBlank(*location) && isSameFolder(resolvedFolder(*location, systemFolders),
                                                                      resolvedFolder(settings.InstallDir, systemFolders))));
    return read;
}

FileResult writeInstalledAppEntry(const SetupSettings& settings, InstalledApps& apps, SystemFolders& systemFolders,
                                  std::uint64_t installedBytes) {
    const std::string key = installedAppKey(settings, systemFolders);
    bool ours = false;
    // For another program's entry the read itself succeeded, so returning it reports done with
    // nothing written.
    if (const FileResult read = entryIsOurs(settings, apps, systemFolders, key, ours); !read || !ours) return read;
    // A name that is blank or not accepted is never joined to the folder to read a file; the empty
    // version then leaves out DisplayVersion and Publisher.
    const ProgramVersion version = isBlank(settings.MainExe) || !isAcceptedEntry(settings.MainExe)
                                       ? ProgramVersion()
                                       : apps.programVersion(settings.InstallDir + settings.MainExe);
    return apps.writeEntry(key, installedAppValues(settings, systemFolders, version, installedBytes, apps.today()));
}

FileResult removeInstalledAppEntry(const SetupSettings& settings, InstalledApps& apps,
                                   SystemFolders& systemFolders) {
    const std::string key = installedAppKey(settings, systemFolders);
    bool ours = false;
    // A failed read stops here as well: unless the entry is known to be ours, it stays.
    if (const FileResult read = entryIsOurs(settings, apps, systemFolders, key, ours); !read || !ours) return read;
    return apps.removeEntry(key);
}

}  // namespace setup

#pragma once
// Whose a folder is, before install or uninstall changes anything in it: the
// install folder must be led elsewhere by no link and changeable by nobody
// else, and be neither another program's nor somebody's files; the names in it
// that are the setup's own; and no source entry may run through a link, which
// would read its file from some other folder.
#include <memory>
#include <optional>
#include <string>

#include "file_roles.h"
#include "setup_view.h"
#include "text_file_roles.h"

namespace setup {

// "The folder 'X' <why>: nothing was <done>.", the message holdInstallFolder
// shows (setupcheck quotes it).
std::string folderLevelMessage(const std::string& level, const std::string& why, const std::string& done);
// The reason given for a level that accounts other than the trusted ones may change.
extern const char* const kOthersCanChangeReason;

// Holds the levels of the install folder (FileSystem::holdFolderLevels); when
// one of them may not be used, shows why and gives nothing:
//   "The folder 'X' leads to another place (a junction or symbolic link): nothing was <done>."
//   "The folder 'X' can be changed by other users: nothing was <done>."
//   "The folder 'X' could not be checked (<reason>): nothing was <done>."
// `done` is "installed" or "removed".
std::unique_ptr<HeldFolders> holdInstallFolder(FileSystem& files, SetupView& view, const std::string& installFolder,
                                               const char* done);

// Makes the install folder's missing levels below the held ones
// (HeldFolders::makeMissingLevels); raises "Unable to create directory 'X'"
// when one cannot be made, and when a new level may not be used shows why as
// holdInstallFolder does ("nothing was installed") and gives false.
bool makeInstallFolder(HeldFolders& held, FileSystem& files, SetupView& view, const std::string& installFolder);

// The program name (line 2) of the Setup.ini kept in the install folder when it
// differs from `programName` the way Windows compares names; nothing when
// there is no such file or it names the same program.
std::optional<std::string> otherProgramIn(FileSystem& files, TextFileReader& textFiles,
                                          const std::string& installFolder, const std::string& programName);

// The message that stops an install into another program's folder.
std::string otherProgramMessage(const std::string& installFolder, const std::string& otherProgram);

// True for an existing folder that holds nothing but the setup's own files
// (Setup.exe, Setup.ini, ~Setup.tmp), or nothing at all: what an uninstall
// leaves while its Setup.exe still runs or waits for a restart to go, and
// what an install ended while it copied those files leaves. Such a folder is
// this setup's: an install may go on there and an uninstall finish it.
bool holdsOnlySetupOwnFiles(FileSystem& files, const std::string& installFolder);

// True when the install folder exists, keeps no Setup.ini and holds more than
// the setup's own files: the files in it are somebody's, which install would
// overwrite and uninstall delete.
bool holdsOthersFiles(FileSystem& files, const std::string& installFolder);
std::string othersFilesMessage(const std::string& installFolder);

// True when `entry`, joined to the folder, names the folder's Setup.exe,
// Setup.ini or ~Setup.tmp in any spelling Windows takes for them ("SETUP.INI",
// ".\setup.exe", "Setup.ini."): those are the setup's own copies, which let
// the install be undone, and the name every copy is written under first;
// never a file of the list.
bool isSetupOwnFile(FileSystem& files, const std::string& folder, const std::string& entry);

// Copying "sub\x.dll" where "sub" is a junction or symbolic link reads x.dll
// from whatever folder the link leads to. Install asks this of the source
// folder before each copy (the install folder's side is held and judged, see
// held_entry_folder.h): true when one of the folder levels of `entry` (each
// part before a "\" or "/"), joined to `folder`, is a reparse point. Levels
// are looked at from the top and the look stops at the first that is no
// folder: nothing below it can exist.
bool entryRunsThroughLink(FileSystem& files, const std::string& folder, const std::string& entry);

}  // namespace setup

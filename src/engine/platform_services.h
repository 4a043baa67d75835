#pragma once
// The operating-system operations the engine uses. Paths are 8-bit ANSI text;
// relative paths resolve against the current directory. Operations whose result
// the engine may ignore still report it, so that a failure need not be reported
// as success. Every failure that raises, raises SetupError.
#include <memory>
#include <string>
#include <vector>

#include "line_splitter.h"

namespace setup {

// One shell-link object: target and working folder are set when it is made,
// nothing else. save() writes it to a link file (overwriting one), without
// making that file the object's current file, and reports success.
class ShellLink {
public:
    virtual ~ShellLink() = default;
    virtual bool save(const std::string& linkPath) = 0;
};

// How shellOpen started a program: handed to the desktop shell, which starts
// it as the signed-in user (without this program's administrator rights) and
// tells of a failure itself; started by this program itself (no desktop shell
// answered); or not at all.
enum class ShellStart { NotStarted, AsSignedInUser, AsThisProgram };

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // True only for an existing file; false for a folder.
    virtual bool fileExists(const std::string& path) = 0;
    // True only for an existing folder.
    virtual bool folderExists(const std::string& path) = 0;
    // Creates one level.
    virtual bool createFolder(const std::string& path) = 0;
    // Creates every missing level of an absolute path; true when the folder
    // exists afterwards. After one trailing "\" is dropped, a path shorter than
    // three characters counts as existing. An empty path raises
    // "Unable to create directory".
    virtual bool forceFolders(const std::string& path) = 0;
    // Removes an empty folder only.
    virtual bool removeFolder(const std::string& path) = 0;
    // Overwrites an existing target.
    virtual bool copyFile(const std::string& source, const std::string& target) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // True when the path names a junction, a symbolic link or any other
    // reparse point (a folder or file that leads somewhere else).
    virtual bool isReparsePoint(const std::string& path) = 0;
    // Clears the read-only attribute of a file and keeps its other attributes;
    // true when the file exists and is not read-only afterwards. A file copied
    // from a CD or a read-only share keeps that attribute, and neither a copy
    // onto it nor a deletion of it succeeds while it is set.
    virtual bool clearReadOnly(const std::string& path) = 0;
    // True when both paths name the same file the way Windows resolves and
    // compares names: made absolute, "." and ".." resolved, trailing dots and
    // spaces dropped, case ignored.
    virtual bool samePath(const std::string& a, const std::string& b) = 0;

    // Always ends without "\" except for a drive root ("C:\").
    virtual std::string currentDirectory() = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;

    // Opens an existing text file for reading; raises the I/O error when it
    // cannot (for example "I/O error 32" while another program writes it).
    virtual std::unique_ptr<LineSplitter> openTextFile(const std::string& path) = 0;
    // Writes the lines, each ended by CR LF, and closes the file even when a
    // write fails. With createNew the file must not exist yet (no file someone
    // else made is ever written into); otherwise it is created or truncated.
    // Raises the I/O error on any failure.
    virtual void writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                               bool createNew) = 0;
    // The same text in the code page in which the command interpreter reads
    // batch files (the OEM one). Raises when a character has no equivalent.
    virtual std::string toBatchCodePage(const std::string& ansiText) = 0;

    // A string value under HKEY_CURRENT_USER\key\subKey. The key is opened with
    // full access and created when missing; a missing sub-key or value reads as
    // "". An expandable string comes back unexpanded. A value of any other type
    // raises "Invalid data type for 'NAME'".
    virtual std::string readRegistryString(const std::string& key, const std::string& subKey,
                                           const std::string& valueName) = 0;

    // A new shell-link object with its target and working folder set. Raises
    // when the object (or one of its interfaces) cannot be had.
    virtual std::unique_ptr<ShellLink> createShellLink(const std::string& target,
                                                       const std::string& workingFolder) = 0;

    // Asks the shell to "open" the file in the working folder: no parameters,
    // a normal window, the main window as owner. The desktop shell starts it
    // where it answers; otherwise this program's own shell does.
    virtual ShellStart shellOpen(const std::string& file, const std::string& workingFolder) = 0;
    // Starts a program (a batch file runs through the command interpreter,
    // with its AutoRun commands and delayed expansion switched off) with a
    // hidden window, in the given working folder, without waiting for it. A
    // batch file's input stays open, with nothing to read, until the platform
    // object goes (the program keeps it to its end): reading it waits for that. Raises
    // the I/O error when the program cannot be started.
    virtual void startHidden(const std::string& program, const std::string& workingFolder) = 0;

    // Full path of the running program file.
    virtual std::string programFilePath() = 0;
    // The system folder ("C:\Windows\system32"); "" when it cannot be had.
    virtual std::string systemFolder() = 0;
    virtual void sleep(unsigned milliseconds) = 0;
};

}  // namespace setup

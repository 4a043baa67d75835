#pragma once
// The file role: what the engine asks of and does to the file system. Paths are
// 8-bit ANSI text; relative paths resolve against the current directory.
// Operations whose result the engine may ignore still report it, so that a
// failure need not be reported as success. The changes report Windows' error
// code with a failure; a copy or deletion of a file another program holds for
// a moment waits for it (see busy_retry.h) before it counts as failed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_result.h"

namespace setup {

// A copy written whole under a name of its own, beside the file it is to
// replace: made, written, on its way to the disk, then moved over its target
// or removed. Moving it is the only way to put it in the target's place, and
// its data is on the disk before it moves; one that goes without having been
// moved is removed, so that nothing of it is left behind.
class PartialCopy {
public:
    virtual ~PartialCopy() = default;
    // Once the data is on the disk, moves the copy over the target on the same
    // drive in one step, written through: the target's name then leads to the
    // copy, so a crash leaves the old file or the new one, and the old file's
    // data (and its other names, if it has hard links) are untouched. A
    // read-only target refuses to be replaced; a target another program holds
    // for a moment is waited for. Failed with the flush's error when the data
    // did not reach the disk.
    virtual FileResult moveOver(const std::string& target) = 0;
    // The SHA-256 (64 lower-case hex digits) of the copy's bytes, which
    // nobody else could write; "" when the system could not hash them. The
    // hash may be made while the caller goes on: this waits for it.
    virtual std::string sha256() = 0;
};

// A partial copy, or why none was made.
struct MadeCopy {
    FileResult result;
    std::unique_ptr<PartialCopy> copy;  // set when result is done
};

// What holding a folder's levels found at the first level that may not be used.
enum class LevelFinding {
    Fine,
    Link,             // a junction, symbolic link or other reparse point
    OthersCanChange,  // owned by, or writable for, another account than the trusted ones
    NotReadable,      // an existing level that could not be opened or its rights read
};

// The levels of a folder from its root down, each opened once and held open
// until this object goes: while held, no other program can rename, delete or
// replace any of them, so every later use of a path below them concerns the
// folders that were checked. The walk stops at the first level that does not
// exist (or is no folder) and at the first level with a finding.
class HeldFolders {
public:
    virtual ~HeldFolders() = default;
    // Makes the levels below the deepest held one, one at a time, each with
    // the access list of the install folder's levels (see forceFolders), and
    // opens, checks and holds each before the next is made, so that nothing
    // is made through a link put in place meanwhile. Each level must be made
    // here: one that exists by then (someone else made it, or put a link or
    // a file there) fails with Windows' code, as any other that cannot be
    // made. Done otherwise; a new level with a finding stops the making, and
    // finding() tells it. After a finding of the walk nothing is made
    // (failed without a code).
    virtual FileResult makeMissingLevels() = 0;
    // Fine when every existing level passed.
    LevelFinding finding() const { return finding_; }
    // The level of the finding, as written up to it ("C:\Apps"); "" when Fine.
    const std::string& findingLevel() const { return level_; }
    // Windows' reason for NotReadable; kNoErrorCode otherwise.
    SystemErrorCode findingError() const { return error_; }
    // Lets go of the deepest held level, so that it can itself be removed;
    // the levels above it stay held.
    virtual void releaseDeepest() = 0;

    // For the platform's walk: what it found at a level, where it stopped.
    void find(LevelFinding finding, std::string level, SystemErrorCode error = kNoErrorCode) {
        finding_ = finding;
        level_ = std::move(level);
        error_ = error;
    }

private:
    LevelFinding finding_ = LevelFinding::Fine;
    std::string level_;
    SystemErrorCode error_ = kNoErrorCode;
};

// What can be learnt about files without changing anything: all that checking a
// package needs.
class FileLookup {
public:
    virtual ~FileLookup() = default;

    // True only for an existing file; false for a folder.
    virtual bool fileExists(const std::string& path) = 0;
    // True only for an existing folder.
    virtual bool folderExists(const std::string& path) = 0;
    // Always ends without "\" except for a drive root ("C:\").
    virtual std::string currentDirectory() = 0;
};

// What an error code means, in the words and the language of the system.
class ErrorTexts {
public:
    virtual ~ErrorTexts() = default;
    // One line without a trailing line break; "" when the system has no text
    // for the code.
    virtual std::string errorText(SystemErrorCode code) = 0;
};

// Files and folders as install and uninstall change them, and what their
// failures mean.
class FileSystem : public FileLookup, public ErrorTexts {
public:
    // Creates one level with the rights it inherits from its parent (the
    // program group in the user's own Start menu).
    virtual FileResult createFolder(const std::string& path) = 0;
    // Creates every missing level of an absolute path, each with the access
    // list of the install folder's levels, which nobody but administrators
    // may change (outside Program Files); done when the folder exists
    // afterwards, else failed with the code of the level that could not be
    // made. A level someone else made meanwhile counts as made, whatever it
    // is: the install folder is made through HeldFolders instead. After one
    // trailing "\" is dropped, a path shorter than three characters counts
    // as existing. An empty path raises "Unable to create directory".
    virtual FileResult forceFolders(const std::string& path) = 0;
    // Removes an empty folder only.
    virtual FileResult removeFolder(const std::string& path) = 0;
    // Writes a copy of the source file under a new name, which must not exist
    // yet (else failed with Windows' "file exists"): an existing file's data
    // is never written into, since every hard link to it shares that data.
    // The copy has the source's last-write time and attributes, except
    // read-only: it is never read-only. Its data may still be on its way to the
    // disk when this returns; the copy's moveOver waits for it. When `within`
    // is not empty, the source is read only when the file actually opened
    // lies inside that folder (no link on the way, made before or during the
    // copy, leads elsewhere); else failed without a code. A source with more
    // than one name (hard links) is refused (Refusal::SeveralNames): another
    // name may be a file that only administrators may read. Nothing of the
    // copy is left behind when it fails.
    virtual MadeCopy copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) = 0;
    virtual FileResult deleteFile(const std::string& path) = 0;
    // Marks a file, or an empty folder, to be deleted when Windows next
    // starts; files and folders go in the order they were marked. Needs
    // administrator rights.
    virtual FileResult removeAtRestart(const std::string& path) = 0;
    // Takes back every removal at restart marked for exactly this path (an
    // uninstall that could not write its removal script leaves them): a new
    // install into the folder must not lose its files when Windows next
    // starts. Done when none is left, also when there was none.
    virtual FileResult keepAtRestart(const std::string& path) = 0;
    // True when the path names a junction, a symbolic link or any other
    // reparse point (a folder or file that leads somewhere else).
    virtual bool isReparsePoint(const std::string& path) = 0;
    // Clears the read-only attribute of a file and keeps its other attributes;
    // true when the file exists and is not read-only afterwards. A file copied
    // from a CD or a read-only share keeps that attribute, and neither a
    // replacement of it nor a deletion of it succeeds while it is set. The
    // attribute belongs to the file's data, which hard links share: a
    // read-only file with more than one name is left as it is (false), so that
    // no other name of it changes.
    virtual bool clearReadOnly(const std::string& path) = 0;
    // True when both paths name the same file the way Windows resolves and
    // compares names: made absolute, "." and ".." resolved, trailing dots and
    // spaces dropped, case ignored.
    virtual bool samePath(const std::string& a, const std::string& b) = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
    // True for an existing folder that holds no sub-folder and no file but
    // those named in `files` (compared as Windows compares names): with no
    // names, an empty folder.
    virtual bool folderHoldsOnly(const std::string& path, const std::vector<std::string>& files) = 0;
    // Opens and checks the levels of the absolute folder path from its root
    // down (see HeldFolders). A level passes only when its owner is
    // Administrators, SYSTEM, TrustedInstaller or the account the program
    // runs as and no other account may write to it, add to it, delete it or
    // its children, change its access list or take it over. At the root,
    // other accounts may add files and folders (Windows lets every user do
    // so on C:\), but nothing more: one who may delete or rename children
    // there could move the install folder away once it is no longer held.
    virtual std::unique_ptr<HeldFolders> holdFolderLevels(const std::string& folder) = 0;

    // The size of an existing file in bytes; nothing for a folder, a missing
    // file or one that cannot be asked.
    virtual std::optional<std::uint64_t> fileSize(const std::string& path) = 0;
    // The bytes this account may still write on the drive of an absolute
    // path ("C:\..."); nothing when the system cannot say.
    virtual std::optional<std::uint64_t> freeSpace(const std::string& path) = 0;
};

}  // namespace setup

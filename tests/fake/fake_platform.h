#pragma once
// An in-memory Windows for the engine's tests: drive roots, "\" and "/" as
// separators, case-insensitive names, trailing dots and spaces ignored the way
// Windows ignores them, files distinct from folders, typed registry values,
// shell-link objects that record their saves, and a record of the calls the
// engine makes (sleeps are recorded, not slept), and the read-only attribute.
// Failures can be injected per path, or by the index of a call among all the
// calls that can fail, so a test can show what the engine does when any one
// operation fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "procedure_roles.h"

namespace setup {

enum class RegistryType { String, ExpandString, Dword, Binary };

struct LinkSave {
    int object = 0;  // 1 for the first link object made, 2 for the second, ...
    std::string target;
    std::string workingFolder;
    std::string linkPath;
    bool saved = false;
};

class FakePlatform : public FileSystem,
                     public TextFileReader,
                     public TextFileWriter,
                     public Shell,
                     public Programs,
                     public Clock,
                     public SystemFolders,
                     public InstalledApps,
                     public ManifestSignatures {
public:
    FakePlatform();  // drive C: exists; the current directory is "C:\"

    // --- arranging the world
    void addFolder(const std::string& path);                              // every missing level
    void addFile(const std::string& path, const std::string& content = "");  // parent folders too
    // A second name for an existing file (a hard link): both names share the
    // file's data and attributes until one of them is replaced or deleted.
    void addHardLink(const std::string& path, const std::string& existing);
    void removeEverythingUnder(const std::string& path);
    // A junction or symbolic link at `path`: the folder is made (it stands for
    // what the link leads to) and reported as a reparse point.
    void addFolderLink(const std::string& path);
    // A symbolic link at `path` to an existing file: it reads and is written
    // as that file, and is reported as a reparse point.
    void addFileLink(const std::string& path, const std::string& existing);
    void setCurrentDirectoryForTest(const std::string& path) { addFolder(path); setCurrentDirectory(path); }
    void setProgramFile(const std::string& path) { programFile_ = path; }
    void setReadOnly(const std::string& path, bool readOnly = true);
    // Who owns an existing folder and whether any other account may change
    // it (at a drive root: more than add to it). Every folder is the
    // administrators' and nobody else's until told;
    // the owners trusted are "Administrators", "SYSTEM", "TrustedInstaller"
    // and the account the program runs as, "Setup".
    void setFolderRights(const std::string& path, const std::string& owner, bool othersMayChange = false);
    // A drive letter ("N:") of a network drive.
    void addNetworkDrive(const std::string& drive);
    // What manifestSignatureProblem answers for every manifest (nothing: it
    // may be loaded, as by an unsigned program).
    void refuseManifestSignature(std::optional<std::string> why) { signatureProblem_ = std::move(why); }
    // The bytes free on every drive (freeSpace); unknown until told.
    void setFreeSpace(std::optional<std::uint64_t> bytes) { freeSpace_ = bytes; }
    // The system's folders (by default C:\Windows; C:\Program Files,
    // C:\Program Files (x86), C:\ProgramData, C:\Users and C:\Users\Ann).
    void setWindowsFolders(std::vector<std::string> folders) { windowsFolders_ = std::move(folders); }
    void setSharedRoots(std::vector<std::string> roots) { sharedRoots_ = std::move(roots); }
    // A short 8.3 name for an existing folder ("C:\PROGRA~1" for
    // "C:\Program Files"): resolvedPath gives the long one while it exists.
    void addShortName(const std::string& shortPath, const std::string& longPath);
    void setRegistryValue(const std::string& key, const std::string& subKey, const std::string& name,
                          const std::string& value, RegistryType type = RegistryType::String);

    // --- injecting failures (paths as the engine will name them, any case)
    // Held by a running program: a copy onto it fails with a sharing violation
    // (waited for, in vain), a deletion with "access denied", a read with I/O
    // error 32.
    void lockFile(const std::string& path);
    // Held for a moment: the next `tries` copies from or onto it and deletions
    // of it fail with a sharing violation, the ones after that go ahead.
    void makeBusy(const std::string& path, int tries);
    // Every copy from or onto it and every deletion of it fails with `code`.
    void failWithCode(const std::string& path, SystemErrorCode code);
    // Windows starts again: no program holds a file, and what was marked for
    // removal at restart goes, in the order marked (a folder only when empty).
    void restart();
    // The program that held it has ended.
    void unlockFile(const std::string& path);
    void denyRead(const std::string& path);           // opening it raises "File access denied"
    void failReadAtLine(const std::string& path, int line, int code = 32);  // reading line N raises
    void failWritesTo(const std::string& path, int code = 5);
    void failShellLinkCreation() { shellLinkFails_ = true; }
    void failLinkSavesTo(const std::string& path);
    void failStartHidden() { startHiddenFails_ = true; }
    // The routes of a start that answer (by default the desktop shell only,
    // as on a Windows desktop), and whether this program runs elevated (by
    // default it does, as its manifest asks).
    void setAnsweringRoutes(std::set<StartRoute> routes) { answeringRoutes_ = std::move(routes); }
    void setElevated(bool elevated) { elevated_ = elevated; }
    // Every change of the current directory fails (a folder that exists but
    // cannot be entered: a junction whose target is gone, no traverse right).
    void refuseFolderChanges() { folderChangesRefused_ = true; }
    // Another program renames a folder (with what it holds) as MoveFile
    // would: refused with a sharing violation while the folder or one below
    // it is held (holdFolderLevels), as Windows refuses it.
    FileResult renameFolder(const std::string& from, const std::string& to);
    // Runs `action` once, just before the first operation whose line in
    // calls() starts with `call` ("copy C:\\Setup\\Demo\\Demo.dll"): another
    // program at work between two of the engine's operations. "hold P" names
    // the opening of a level P by holdFolderLevels or makeMissingLevels,
    // which calls() does not list.
    void beforeOperation(const std::string& call, std::function<void()> action) {
        actionCall_ = call;
        action_ = std::move(action);
    }
    // The process ends here, as when it is killed or the machine loses
    // power: what it holds is left as it is, and the partial copies it made
    // are not removed when the objects go (a test throws to leave the run).
    void endProcess() { ++process_; }
    // The Nth call (1-based) of those that can fail, counted over every
    // operation but sleep, including reads of an open text file and
    // link saves, fails: a test result false (or "" for a path), a bool
    // operation false with no effect, a raising one raises. Counting starts
    // anew here; 0: none fails, which counts the calls of a run.
    void failCall(int index) {
        failingCall_ = index;
        failableCalls_ = 0;
    }
    // The calls that can fail since the last failCall (or since the start).
    int failableCalls() const { return failableCalls_; }

    // --- reading the result
    bool hasFile(const std::string& path) const;
    bool hasFolder(const std::string& path) const;
    bool isReadOnly(const std::string& path) const;
    // Every file (key -> content, with " [read-only]" appended where set) and
    // every folder key: what a test compares before and after a run.
    struct Snapshot {
        std::map<std::string, std::string> files;
        std::set<std::string> folders;
    };
    Snapshot snapshot() const;
    std::optional<std::string> fileContent(const std::string& path) const;
    // Full paths (as first written) of every file under the folder, sorted.
    std::vector<std::string> filesUnder(const std::string& folder) const;
    const std::vector<LinkSave>& linkSaves() const { return linkSaves_; }
    int shellLinksCreated() const { return linkObjects_; }
    // One line per operation that changes something or leaves the program:
    // "copy SRC -> DST", "delete P", "mkdir P", "rmdir P", "chdir P", "write P",
    // "link P", "sleep MS", "start P in W", "remove at restart P", "open P in W by ROUTE" for a
    // started application (ROUTE: desktop shell, shell window owner, this
    // program), and "writable P" for the
    // clearing of a read-only attribute. A copy or deletion waited for gives
    // one line per attempt, with the waits between them.
    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    int sleptMilliseconds() const { return slept_; }
    void clearCalls() { calls_.clear(); }
    // Benchmarks turn the record off so that memory does not grow with the work.
    void recordCalls(bool on) { recording_ = on; }
    // The normalised key the fake files a path under (lower case, absolute).
    std::string keyOf(const std::string& path) const;

    // --- the roles
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    FileResult createFolder(const std::string& path) override;
    FileResult forceFolders(const std::string& path) override;
    FileResult removeFolder(const std::string& path) override;
    // Both, and the copy's move ("replace C -> T"), wait for a busy file the
    // way the Win32 platform does; the waits are recorded as sleeps. A copy
    // that goes unmoved is removed, unrecorded, unless its process ended.
    MadeCopy copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) override;
    FileResult deleteFile(const std::string& path) override;
    FileResult removeAtRestart(const std::string& path) override;
    FileResult keepAtRestart(const std::string& path) override;
    bool isReparsePoint(const std::string& path) override;
    bool clearReadOnly(const std::string& path) override;
    bool samePath(const std::string& a, const std::string& b) override;
    // "text of error N", recognisable in a message.
    std::string errorText(SystemErrorCode code) override { return "text of error " + std::to_string(code); }
    std::string currentDirectory() override { return injectFault() ? std::string() : currentDir_; }
    bool setCurrentDirectory(const std::string& path) override;
    bool folderHoldsOnly(const std::string& path, const std::vector<std::string>& files) override;
    // Checks each level by setFolderRights and reparse points; a level denied
    // with denyRead is NotReadable (error 5). Its makeMissingLevels makes each
    // level with createFolder ("mkdir P").
    std::unique_ptr<HeldFolders> holdFolderLevels(const std::string& folder) override;
    std::optional<std::uint64_t> fileSize(const std::string& path) override;
    std::optional<std::uint64_t> freeSpace(const std::string&) override { return freeSpace_; }
    std::optional<std::string> manifestSignatureProblem(const std::string&) override { return signatureProblem_; }
    // Levels held open now, by their keys.
    std::vector<std::string> heldLevels() const { return {held_.begin(), held_.end()}; }
    std::unique_ptr<LineSplitter> openTextFile(const std::string& path) override;
    void writeTextFile(const std::string& path, const std::vector<std::string>& lines, bool createNew) override;
    std::string toBatchCodePage(const std::string& ansiText) override;
    std::string readRegistryString(const std::string& key, const std::string& subKey,
                                   const std::string& valueName) override;
    std::unique_ptr<ShellLink> createShellLink(const std::string& target, const std::string& workingFolder) override;
    bool startAs(StartRoute route, const std::string& file, const std::string& workingFolder) override;
    bool runsElevated() override { return elevated_; }
    void startHidden(const std::string& program, const std::string& workingFolder) override;
    std::string programFilePath() override { return injectFault() ? std::string() : programFile_; }
    std::string systemFolder() override { return "C:\\Windows\\system32"; }
    void sleep(unsigned milliseconds) override;
    std::vector<std::string> windowsFolders() override { return windowsFolders_; }
    std::vector<std::string> sharedRoots() override { return sharedRoots_; }
    std::string resolvedPath(const std::string& path) override;
    bool isNetworkDrive(const std::string& driveRoot) override;

    // --- the list of installed programs (fake_installed_apps.cpp). Its
    // entries are kept apart from calls(): a test reads them here.
    using Entry = std::map<std::string, EntryValue>;  // by value name, lower case
    void addInstalledAppEntry(const std::string& key, const std::vector<EntryValue>& values);
    // The entry of that key (any case), or nullopt.
    std::optional<Entry> installedAppEntry(const std::string& key) const;
    // The keys of every entry, lower case.
    std::vector<std::string> installedAppKeys() const;
    // Reads, writes and removals of entries fail with `code` (0: they work
    // again).
    void failInstalledAppChanges(SystemErrorCode code) { failingEntryChanges_ = code; }
    void setProgramVersion(const std::string& path, ProgramVersion version);
    void setToday(CalendarDate date) { today_ = date; }
    // A file at `path` that the shell reads as a link to `target` (as the
    // link objects save one).
    void addShellLinkFile(const std::string& path, const std::string& target, const std::string& workingFolder = "");

    FileResult entryText(const std::string& key, const std::string& valueName,
                         std::optional<std::string>& text) override;
    FileResult writeEntry(const std::string& key, const std::vector<EntryValue>& values) override;
    FileResult removeEntry(const std::string& key) override;
    ProgramVersion programVersion(const std::string& programFile) override;
    CalendarDate today() override { return today_; }
    // The target of a file saved by a link object (or addShellLinkFile);
    // nullopt for any other file.
    std::optional<std::string> linkTarget(const std::string& linkPath) override;

    // Registry keys created so far ("key" as given, lower case).
    const std::set<std::string>& createdRegistryKeys() const { return registryKeys_; }

private:
    // What a file's names share: hard links lead to one Data.
    struct Data {
        std::shared_ptr<const std::string> content;  // shared with open readers
        bool readOnly = false;
    };
    struct File {
        std::string path;  // as first written
        std::shared_ptr<Data> data;
        // How many names the data has: only files_ keeps Data.
        long names() const { return data.use_count(); }
    };
    struct RegistryValue {
        std::string value;
        RegistryType type;
    };
    struct FolderRights {
        std::string owner;
        bool othersMayChange = false;
    };
    friend class FakeShellLink;
    friend class FakePartialCopy;
    friend class FakeHeldFolders;

    std::string absolute(const std::string& path) const;
    std::string parentKey(const std::string& key) const;
    bool isRootKey(const std::string& key) const;
    bool saveLink(int object, const std::string& target, const std::string& workingFolder,
                  const std::string& linkPath);

    std::map<std::string, File> files_;
    std::map<std::string, std::string> folders_;  // key -> path as first made
    std::vector<std::string> removalsAtRestart_;  // keys, in the order marked
    std::set<std::string> locked_, denied_, failingLinkSaves_, reparsePoints_;
    std::map<std::string, std::pair<int, int>> failingReads_;  // key -> (line, code)
    std::map<std::string, int> failingWrites_;
    std::map<std::string, int> busyTries_;
    std::map<std::string, SystemErrorCode> failingCodes_;
    std::map<std::string, RegistryValue> registry_;  // "key\sub\name" lower case
    std::set<std::string> registryKeys_;
    std::map<std::string, Entry> installedApps_;           // key, lower case -> entry
    std::map<std::string, ProgramVersion> programVersions_;  // file key -> version
    SystemErrorCode failingEntryChanges_ = kNoErrorCode;
    CalendarDate today_ = {2026, 12, 17};
    std::vector<LinkSave> linkSaves_;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> shortNames_;  // short key -> long path
    std::map<std::string, FolderRights> folderRights_;
    std::set<std::string> networkDrives_;  // "n:"
    std::multiset<std::string> held_;
    std::function<void()> action_;
    std::string actionCall_;
    std::vector<std::string> windowsFolders_ = {"C:\\Windows"};
    std::vector<std::string> sharedRoots_ = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\ProgramData",
                                             "C:\\Users", "C:\\Users\\Ann"};
    std::string currentDir_ = "C:\\";
    std::string programFile_ = "C:\\Setup.exe";
    std::optional<std::uint64_t> freeSpace_;
    std::optional<std::string> signatureProblem_;
    std::shared_ptr<const std::string> lastCopied_;  // the bytes the last copy wrote, for its PartialCopy
    int linkObjects_ = 0;
    int process_ = 0;  // counts the ends of processes
    int slept_ = 0;
    bool shellLinkFails_ = false;
    bool startHiddenFails_ = false;
    bool folderChangesRefused_ = false;
    std::set<StartRoute> answeringRoutes_ = {StartRoute::DesktopShell};
    bool elevated_ = true;
    bool recording_ = true;
    int failingCall_ = 0;
    int failableCalls_ = 0;

    // Counts a call that can fail; true when it is the one chosen to fail.
    bool injectFault() { return ++failableCalls_ == failingCall_; }

    void runActionBefore(const std::string& call) {
        if (action_ && call.rfind(actionCall_, 0) == 0) std::exchange(action_, nullptr)();
    }
    void record(std::string call) {
        runActionBefore(call);
        if (recording_) calls_.push_back(std::move(call));
    }
    bool hasChildren(const std::string& key) const;
    FileResult copyOnce(const std::string& source, const std::string& within, const std::string& copy);
    FileResult replaceOnce(const std::string& from, const std::string& target);
    // True when the source lies below `within` and no level between them is a
    // reparse point: where the file opened by name really is.
    bool liesWithin(const std::string& sourceKey, const std::string& within) const;
    FileResult deleteOnce(const std::string& path);
    // The injected failure of a copy or deletion touching the file, if any;
    // a busy file's tries are counted down here.
    std::optional<SystemErrorCode> injectedFailure(const std::string& key);
    bool insideCurrentDirectoryChain(const std::string& key) const;
};

}  // namespace setup

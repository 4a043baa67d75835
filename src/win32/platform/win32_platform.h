#pragma once
// Every role the engine acts through, over the real Windows functions (the 8-bit
// "A" variants). The shell and COM libraries load on first use
// (shell_libraries.h); the first shell link joins the calling thread to a COM
// apartment.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel_handle.h"
#include "procedure_roles.h"

namespace setup {

class Win32Platform final : public FileSystem,
                            public TextFileReader,
                            public TextFileWriter,
                            public Shell,
                            public Programs,
                            public Clock,
                            public SystemFolders,
                            public InstalledApps,
                            public ManifestSignatures {
public:
    // The window that owns what the shell opens (its error boxes, for one).
    void setOwnerWindow(HWND owner) noexcept { owner_ = owner; }
    // The shell folders the shortcuts go to: the machine's, for all users
    // (which have no Quick Launch), instead of the running account's.
    void setShellFoldersForAllUsers(bool allUsers) noexcept { allUsersShellFolders_ = allUsers; }

    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    FileResult createFolder(const std::string& path) override;
    FileResult forceFolders(const std::string& path) override;
    FileResult removeFolder(const std::string& path) override;
    // These two, and the copy's move, wait for a file that another program
    // holds for a moment.
    MadeCopy copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) override;
    FileResult deleteFile(const std::string& path) override;
    FileResult removeAtRestart(const std::string& path) override;
    FileResult keepAtRestart(const std::string& path) override;
    bool isReparsePoint(const std::string& path) override;
    bool clearReadOnly(const std::string& path) override;
    bool samePath(const std::string& a, const std::string& b) override;
    // FormatMessage's text, in the system's language.
    std::string errorText(SystemErrorCode code) override;

    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& path) override;
    bool folderHoldsOnly(const std::string& path, const std::vector<std::string>& files) override;
    std::unique_ptr<HeldFolders> holdFolderLevels(const std::string& folder) override;
    std::optional<std::uint64_t> fileSize(const std::string& path) override;
    std::optional<std::uint64_t> freeSpace(const std::string& path) override;

    std::unique_ptr<LineSplitter> openTextFile(const std::string& path) override;
    void writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                       bool createNew) override;
    std::string toBatchCodePage(const std::string& ansiText) override;

    std::string readRegistryString(const std::string& key, const std::string& subKey,
                                   const std::string& valueName) override;

    std::unique_ptr<ShellLink> createShellLink(const std::string& target,
                                               const std::string& workingFolder) override;
    // Through the shell's link object, as that saves it (win32_link_target.cpp).
    std::optional<std::string> linkTarget(const std::string& linkPath) override;

    // The desktop shell needs the calling thread in a COM apartment; the own
    // start goes through ShellExecute, with the owner window.
    bool startAs(StartRoute route, const std::string& file, const std::string& workingFolder) override;
    bool runsElevated() override;
    void startHidden(const std::string& program, const std::string& workingFolder) override;

    std::string programFilePath() override;
    std::string systemFolder() override;
    void sleep(unsigned milliseconds) override;

    std::vector<std::string> windowsFolders() override;
    std::vector<std::string> sharedRoots() override;
    std::string resolvedPath(const std::string& path) override;
    bool isNetworkDrive(const std::string& driveRoot) override;

    // HKEY_LOCAL_MACHINE's list, in this program's own view of the registry
    // (win32_installed_apps.cpp); the version resource through version.dll,
    // loaded from the system folder on first use (program_version.cpp).
    FileResult entryText(const std::string& key, const std::string& valueName,
                         std::optional<std::string>& text) override;
    FileResult writeEntry(const std::string& key, const std::vector<EntryValue>& values) override;
    FileResult removeEntry(const std::string& key) override;
    ProgramVersion programVersion(const std::string& programFile) override;
    CalendarDate today() override;
    // Through crypt32, loaded only when this program file is signed
    // (manifest_signature_check.h).
    std::optional<std::string> manifestSignatureProblem(const std::string& manifestPath) override;

private:
    HWND owner_ = nullptr;
    bool allUsersShellFolders_ = false;
    // The writing end of the last started batch file's input. Nothing is ever
    // written: it closes when this object goes, at the program's end, and a
    // script that reads its input waits until then.
    KernelHandle batchInput_;
    // The manifest whose signature was checked, as it was read for the check;
    // openTextFile gives these bytes for its path.
    struct VerifiedManifest {
        std::string path;
        std::shared_ptr<const std::vector<char>> bytes;
    };
    std::optional<VerifiedManifest> verifiedManifest_;
};

// The command line that runs a batch file through the command interpreter:
// "cmd.exe /d /v:off /c ""SCRIPT""". /d skips the AutoRun commands that the
// registry may hold for every interpreter started; /v:off keeps "!" in the
// script's paths from being read as delayed expansion, whatever the registry
// says. The interpreter drops the first and the last quote of what follows /c,
// so the path keeps its own pair (spaces, "&" or "(" in it stay harmless).
std::string batchCommandLine(const std::string& script);

}  // namespace setup

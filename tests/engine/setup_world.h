#pragma once
// The world the procedures' tests start from: a user profile with its five shell
// folders as Windows fills them, the setup folder C:\Setup holding Setup.exe,
// the manifest and the package folder C:\Setup\Demo, and the program running
// from there.
#include <string>
#include <vector>

#include "fake_platform.h"
#include "recording_view.h"
#include "setup_settings.h"

namespace setup::testing {

inline const std::string kShellKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
inline const std::string kShellSubKey = "Shell Folders";

inline const std::string kProfile = "C:\\Users\\Ann\\";
inline const std::string kDesktop = kProfile + "Desktop";
inline const std::string kStartMenu = kProfile + "AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
inline const std::string kPrograms = kStartMenu + "\\Programs";
inline const std::string kStartUp = kPrograms + "\\Startup";
inline const std::string kAppData = kProfile + "AppData\\Roaming";
inline const std::string kQuickLaunch = kAppData + "\\Microsoft\\Internet Explorer\\Quick Launch";

inline const std::string kSetupDir = "C:\\Setup\\";
inline const std::string kPackageDir = "C:\\Setup\\Demo\\";
inline const std::string kInstallDir = "C:\\Program Files\\Demo\\";

// The six link files a full profile gets for "Demo", in the order they are made.
inline std::vector<std::string> demoLinkPaths() {
    return {kDesktop + "\\Demo.lnk",  kStartMenu + "\\Demo.lnk",   kPrograms + "\\Demo\\Demo.lnk",
            kStartUp + "\\Demo.lnk",  kQuickLaunch + "\\Demo.lnk", kPrograms + "\\Demo\\Uninstall.lnk"};
}

class SetupWorld {
public:
    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;

    SetupWorld() {
        setShellFolder("Desktop", kDesktop);
        setShellFolder("Start Menu", kStartMenu);
        setShellFolder("Programs", kPrograms);
        setShellFolder("StartUp", kStartUp);
        setShellFolder("AppData", kAppData);
        for (const std::string& folder : {kDesktop, kStartUp, kQuickLaunch}) platform.addFolder(folder);
        platform.addFolder("C:\\Program Files");
        platform.addFile(kSetupDir + "Setup.exe", "setup program");
        runFrom(kSetupDir + "Setup.exe");
    }

    void setShellFolder(const std::string& name, const std::string& value,
                        RegistryType type = RegistryType::String) {
        platform.setRegistryValue(kShellKey, kShellSubKey, name, value, type);
    }

    // The manifest beside the setup program: entries[0] is MainExe.
    static std::string manifestText(const std::string& fileCount, const std::vector<std::string>& entries,
                                    const std::string& installDir = kInstallDir) {
        std::string text = "Demo Setup\r\nDemo\r\n" + installDir + "\r\n" + fileCount + "\r\n";
        for (const std::string& entry : entries) text += entry + "\r\n";
        return text;
    }

    // A package: the manifest and one source file per entry (its content is its name).
    void addPackage(const std::string& fileCount, const std::vector<std::string>& entries,
                    const std::string& installDir = kInstallDir) {
        platform.addFile(kSetupDir + "Setup.ini", manifestText(fileCount, entries, installDir));
        for (const std::string& entry : entries)
            if (!entry.empty()) platform.addFile(kPackageDir + entry, entry);
    }

    // An earlier install of the package into its folder, of which only the
    // kept Setup.ini is known: the folder is this program's own.
    void keepEarlierInstall(const std::string& installDir = kInstallDir) {
        platform.addFile(installDir + "Setup.ini", *platform.fileContent(kSetupDir + "Setup.ini"));
    }

    // Starts "the program" anew: its file, its current directory, fresh settings
    // loaded there and a fresh window.
    void runFrom(const std::string& programFile) {
        platform.setProgramFile(programFile);
        const std::string folder = programFile.substr(0, programFile.rfind('\\'));
        platform.setCurrentDirectoryForTest(folder);
        settings = SetupSettings();
        view = RecordingView();
        if (platform.fileExists(kManifestName)) loadSettings(settings, view, platform);
        view.log.clear();
        platform.clearCalls();
    }

    void reload() { runFrom(platform.programFilePath()); }

    // Runs from the copy in the install folder, the way the "Uninstall"
    // shortcut starts it; a running program file cannot be deleted.
    void runFromInstallFolder() {
        const std::string program = kInstallDir + "Setup.exe";
        runFrom(program);
        platform.lockFile(program);
    }
};

}  // namespace setup::testing

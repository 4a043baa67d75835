// Install and uninstall over the real platform, as the list of installed
// programs and the user's shell folders see them: the entry written, updated
// by a reinstall, removed by the uninstall; another program's entry and
// another program's shortcut of the same name left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "com_apartment.h"
#include "installed_app_entry.h"
#include "procedures.h"
#include "recording_view.h"
#include "registry_key.h"
#include "shell_folders.h"
#include "shortcut_plan.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::RecordingView;
using setup::SetupSettings;
using setup_test::writeBytes;

namespace {

const char* const kProgramName = "Entry Test";
const char* const kInstallDir = "C:\\Program Files\\Entry Test\\";
const std::string kList = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class InstalledAppProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.initialised());
        startFolder = platform.currentDirectory();
        ASSERT_TRUE(platform.forceFolders(source()));
        writeBytes(source() + "Demo.exe", "the main program");
        writeBytes(package / "Setup.ini", std::string("Entry Test Application\r\n") + kProgramName + "\r\n" +
                                              kInstallDir + "\r\n1\r\nDemo.exe\r\n");
    }
    void TearDown() override {
        platform.setCurrentDirectory(startFolder);
        SetupSettings names;
        names.ProgramName = kProgramName;
        names.InstallDir = kInstallDir;
        setup::removeShortcuts(names, platform, platform, platform);
        setup_test::removeAll(kInstallDir);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kList + key()).c_str());
        DeleteFileA(desktopLink().c_str());
    }

    std::string source() { return package / kProgramName + "\\"; }
    std::string desktopLink() { return setup_test::shellFolder("Desktop") + "\\" + kProgramName + ".lnk"; }
    std::string key() {
        SetupSettings settings;
        settings.ProgramName = kProgramName;
        settings.InstallDir = kInstallDir;
        return setup::installedAppKey(settings, platform);
    }
    // A value as `reg query` shows it: text, or a number in decimal; "" when
    // there is none.
    std::string value(const std::string& name) {
        setup::RegistryKey entry;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kList + key()).c_str(), 0, KEY_READ, entry.receive()) != ERROR_SUCCESS)
            return "";
        char data[1024] = {};
        DWORD size = sizeof data - 1;
        DWORD type = REG_NONE;
        if (RegQueryValueExA(entry.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS)
            return "";
        if (type == REG_DWORD) return std::to_string(*reinterpret_cast<const DWORD*>(data));
        return data;
    }
    bool listed() { return !value("DisplayName").empty(); }

    void run(const std::string& folder, setup::SetupMode mode) {
        ASSERT_TRUE(platform.setCurrentDirectory(folder));
        SetupSettings settings;
        RecordingView view;
        view.mode = mode;
        setup::loadSettings(settings, view, platform);
        ASSERT_TRUE(settings.loaded);
        if (mode == setup::SetupMode::Install) {
            setup::install(settings, view, platform);
            EXPECT_EQ("Installation Completed !", view.path);
        } else {
            setup::uninstall(settings, view, platform);
            EXPECT_EQ("Uninstallation Completed !", view.path);
        }
        EXPECT_TRUE(view.messages.empty());
    }

    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup_test::TestFolder package{"package"};
    std::string startFolder;
};

TEST_F(InstalledAppProceduresTest, InstallListsTheProgramAReinstallUpdatesItAndUninstallRemovesIt) {
    run(package.path(), setup::SetupMode::Install);
    ASSERT_TRUE(listed()) << key();
    EXPECT_EQ(value("DisplayName"), "Entry Test Application");
    EXPECT_EQ(value("DisplayIcon"), std::string(kInstallDir) + "Demo.exe");
    EXPECT_EQ(value("InstallLocation"), kInstallDir);
    EXPECT_EQ(value("UninstallString"), "\"" + std::string(kInstallDir) + "Setup.exe\" /uninstall");
    EXPECT_EQ(value("QuietUninstallString"), "\"" + std::string(kInstallDir) + "Setup.exe\" /uninstall /quiet");
    EXPECT_EQ(value("NoModify"), "1");
    EXPECT_EQ(value("NoRepair"), "1");
    EXPECT_EQ(value("InstallDate").size(), 8u);
    EXPECT_EQ(value("DisplayVersion"), "");  // this Demo.exe has no version resource
    const std::string firstSize = value("EstimatedSize");
    EXPECT_NE(firstSize, "0");

    // A reinstall of a bigger program updates the same entry. The size is
    // the whole install rounded up to KiB once, so the 16 bytes the new
    // 300 KiB replace may have made one KiB of the first figure.
    writeBytes(source() + "Demo.exe", std::string(300 * 1024, 'x'));
    run(package.path(), setup::SetupMode::Install);
    EXPECT_GE(std::stoul(value("EstimatedSize")), std::stoul(firstSize) + 299);

    run(kInstallDir, setup::SetupMode::Uninstall);
    EXPECT_FALSE(listed());
}

TEST_F(InstalledAppProceduresTest, AnotherProgramsEntryAndShortcutOfTheSameNameAreLeftAlone) {
    // Under our key, but naming another folder.
    setup::RegistryKey other;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kList + key()).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              other.receive(), nullptr),
              ERROR_SUCCESS);
    const std::string name = "Other Entry Test", location = "D:\\Other\\";
    RegSetValueExA(other.get(), "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
    RegSetValueExA(other.get(), "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                   static_cast<DWORD>(location.size() + 1));

    run(package.path(), setup::SetupMode::Install);
    EXPECT_EQ(value("DisplayName"), name);
    EXPECT_EQ(value("UninstallString"), "");

    // Another program's "Entry Test.lnk" on the desktop, where ours was.
    ASSERT_TRUE(platform.createShellLink(platform.systemFolder() + "\\notepad.exe", "C:\\")->save(desktopLink()));
    run(kInstallDir, setup::SetupMode::Uninstall);
    EXPECT_EQ(value("DisplayName"), name);
    EXPECT_EQ(platform.linkTarget(desktopLink()), platform.systemFolder() + "\\notepad.exe");
    EXPECT_FALSE(platform.fileExists(setup_test::shellFolder("Programs") + "\\" + kProgramName + "\\Uninstall.lnk"));
}

}  // namespace

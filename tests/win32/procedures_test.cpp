// A real install and uninstall of a small package into the prefix's
// "C:\Program Files\", through the engine's procedures and the Win32 platform.
#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com_apartment.h"
#include "kernel_handle.h"
#include "procedures.h"
#include "recording_view.h"
#include "shell_folders.h"
#include "shortcut_plan.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::KernelHandle;
using setup::RecordingView;
using setup::SetupSettings;
using setup_test::readBytes;
using setup_test::writeBytes;

namespace {

const char* const kProgramName = "Demo Install Test";
const char* const kInstallDir = "C:\\Program Files\\Demo Install Test\\";

class InstallUninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.initialised());
        startFolder = platform.currentDirectory();
        const std::string source = package / kProgramName + "\\";
        ASSERT_TRUE(platform.forceFolders(source));
        writeBytes(package / "Setup.exe", "another setup program");
        writeBytes(source + "Demo.exe", "the main program");
        writeBytes(source + "readme.txt", "read me\r\n");
        writeBytes(source + "after-blank.txt", "never listed");
    }
    void TearDown() override {
        platform.setCurrentDirectory(startFolder);
        SetupSettings names;
        names.ProgramName = kProgramName;
        setup::removeShortcuts(names, platform, platform, platform);
        setup_test::removeAll(kInstallDir);
    }

    void writeManifest(const std::string& entries) {
        writeBytes(package / "Setup.ini", std::string("Demo Install\r\n") + kProgramName + "\r\n" + kInstallDir +
                                              "\r\n2\r\n" + entries);
    }

    // Loads the settings from the current folder into a fresh view, the way
    // the window does at start.
    void loadFrom(const std::string& folder, SetupSettings& settings, RecordingView& view) {
        ASSERT_TRUE(platform.setCurrentDirectory(folder));
        view.mode = setup::SetupMode::Install;
        setup::loadSettings(settings, view, platform);
        ASSERT_TRUE(settings.loaded);
        ASSERT_EQ(kInstallDir, view.path);
    }

    std::string installed(const std::string& name) { return std::string(kInstallDir) + name; }
    std::string desktopLink() { return setup_test::shellFolder("Desktop") + "\\" + kProgramName + ".lnk"; }

    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup_test::TestFolder package{"package"};
    std::string startFolder;
};

TEST_F(InstallUninstallTest, InstallsThenUninstallsAPackage) {
    writeManifest("Demo.exe\r\nreadme.txt\r\n\r\nafter-blank.txt\r\n");
    SetupSettings settings;
    RecordingView view;
    loadFrom(package.path(), settings, view);
    EXPECT_EQ(package / kProgramName + "\\", settings.SourceDir);

    setup::install(settings, view, platform);
    EXPECT_EQ("Installation Completed !", view.path);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(100, view.position);
    EXPECT_TRUE(view.finishedPage);
    // The program that ran is kept, not the other file called Setup.exe
    // beside the manifest.
    EXPECT_EQ(readBytes(platform.programFilePath()), readBytes(installed("Setup.exe")));
    EXPECT_EQ(readBytes(package / "Setup.ini"), readBytes(installed("Setup.ini")));
    EXPECT_EQ("the main program", readBytes(installed("Demo.exe")));
    EXPECT_EQ("read me\r\n", readBytes(installed("readme.txt")));
    EXPECT_FALSE(setup_test::pathExists(installed("after-blank.txt")));
    EXPECT_TRUE(platform.fileExists(desktopLink()));

    // Later, from the "Uninstall" shortcut: the copy in the install folder,
    // started with that folder as its working folder.
    SetupSettings copied;
    RecordingView uninstallView;
    loadFrom(kInstallDir, copied, uninstallView);
    uninstallView.mode = setup::SetupMode::Uninstall;
    setup::uninstall(copied, uninstallView, platform);
    EXPECT_EQ("Uninstallation Completed !", uninstallView.path);
    EXPECT_TRUE(uninstallView.messages.empty());
    EXPECT_FALSE(setup_test::pathExists(kInstallDir));
    EXPECT_FALSE(setup_test::pathExists(desktopLink()));
    EXPECT_EQ("C:\\Program Files", platform.currentDirectory());
}

// A package from read-only media: the copies keep the attribute, which would
// stop the uninstall from deleting them.
TEST_F(InstallUninstallTest, AReadOnlyPackageInstallsReinstallsFromItsCopyAndUninstalls) {
    writeManifest("Demo.exe\r\nreadme.txt\r\n");
    const std::vector<std::string> names = {"Setup.exe", "Setup.ini", "Demo.exe", "readme.txt"};
    for (const std::string& file : {package / "Setup.exe", package / "Setup.ini", package / kProgramName + "\\Demo.exe",
                                    package / kProgramName + "\\readme.txt"})
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY)) << file;
    auto readOnly = [](const std::string& file) {
        const DWORD attributes = GetFileAttributesA(file.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    };

    SetupSettings settings;
    RecordingView view;
    loadFrom(package.path(), settings, view);
    setup::install(settings, view, platform);
    EXPECT_EQ("Installation Completed !", view.path);
    EXPECT_TRUE(view.messages.empty());
    for (const std::string& name : names) EXPECT_FALSE(readOnly(installed(name))) << name;
    EXPECT_TRUE(readOnly(package / "Setup.ini"));  // the package is left as it is

    // Started again from the installed copy, with read-only files there.
    for (const std::string& name : names) SetFileAttributesA(installed(name).c_str(), FILE_ATTRIBUTE_READONLY);
    SetupSettings copied;
    RecordingView again;
    loadFrom(kInstallDir, copied, again);
    setup::install(copied, again, platform);
    EXPECT_EQ("Installation Completed !", again.path);
    EXPECT_TRUE(again.messages.empty());

    RecordingView uninstallView;
    uninstallView.mode = setup::SetupMode::Uninstall;
    setup::uninstall(copied, uninstallView, platform);
    EXPECT_EQ("Uninstallation Completed !", uninstallView.path);
    EXPECT_TRUE(uninstallView.messages.empty());
    EXPECT_FALSE(setup_test::pathExists(kInstallDir));
    for (const std::string& file : {package / "Setup.exe", package / "Setup.ini"}) {
        EXPECT_TRUE(readOnly(file)) << file;
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the test folder can go
    }
    for (const char* name : {"Demo.exe", "readme.txt"})
        SetFileAttributesA((package / kProgramName + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(InstallUninstallTest, FailedCopiesAreListedInTheFinalMessage) {
    // A source that is missing, a sub-folder that does not exist under the
    // install folder, and a target that another program holds open.
    writeManifest("Demo.exe\r\nmissing.dll\r\ndata\\table.dat\r\nreadme.txt\r\n");
    ASSERT_TRUE(platform.forceFolders(package / kProgramName + "\\data"));
    writeBytes(package / kProgramName + "\\data\\table.dat", "table");
    ASSERT_TRUE(platform.forceFolders(kInstallDir));
    // An earlier install, whose kept manifest makes the folder this program's.
    writeBytes(installed("Setup.ini"), readBytes(package / "Setup.ini"));
    writeBytes(installed("readme.txt"), "old");
    KernelHandle holder(CreateFileA(installed("readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    ASSERT_TRUE(holder.valid());

    SetupSettings settings;
    RecordingView view;
    loadFrom(package.path(), settings, view);
    setup::install(settings, view, platform);
    holder.close();

    EXPECT_EQ("Installation incomplete !", view.path);
    ASSERT_EQ(1u, view.messages.size());
    // Each with Windows' own reason: no such file, no such folder, held open.
    EXPECT_EQ("These files could not be copied:\nmissing.dll: " + platform.errorText(ERROR_FILE_NOT_FOUND) +
                  "\ndata\\table.dat: " + platform.errorText(ERROR_PATH_NOT_FOUND) +
                  "\nreadme.txt: " + platform.errorText(ERROR_SHARING_VIOLATION),
              view.messages[0]);
    EXPECT_EQ("the main program", readBytes(installed("Demo.exe")));
    EXPECT_EQ("old", readBytes(installed("readme.txt")));
    EXPECT_EQ(100, view.position);
}

TEST_F(InstallUninstallTest, AFileThatCannotBeDeletedIsListedAndTheFolderStays) {
    writeManifest("Demo.exe\r\nreadme.txt\r\n");
    SetupSettings settings;
    RecordingView view;
    loadFrom(package.path(), settings, view);
    setup::install(settings, view, platform);
    ASSERT_EQ("Installation Completed !", view.path);

    SetupSettings copied;
    RecordingView uninstallView;
    loadFrom(kInstallDir, copied, uninstallView);
    uninstallView.mode = setup::SetupMode::Uninstall;
    // Open without delete sharing: the file cannot go while this is held.
    KernelHandle holder(CreateFileA(installed("readme.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.valid());
    setup::uninstall(copied, uninstallView, platform);
    holder.close();

    EXPECT_EQ("Uninstallation incomplete !", uninstallView.path);
    ASSERT_EQ(1u, uninstallView.messages.size());
    EXPECT_EQ("These files could not be removed:\nreadme.txt: " + platform.errorText(ERROR_SHARING_VIOLATION) +
                  "\nSetup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.",
              uninstallView.messages[0]);
    EXPECT_FALSE(setup_test::pathExists(installed("Demo.exe")));
    // The way back: the setup's own copies stay with the file left behind.
    EXPECT_TRUE(setup_test::pathExists(installed("Setup.ini")));
    EXPECT_TRUE(setup_test::pathExists(installed("Setup.exe")));
    EXPECT_TRUE(platform.fileExists(installed("readme.txt")));
}

// A "plugins" folder in the install folder that every account may change
// (Wine keeps the access list as mode bits: it reads back as Everyone with
// write and delete rights): its entry is neither copied into it nor deleted
// from it, and is listed, while the rest is installed and removed.
TEST_F(InstallUninstallTest, AnEntryFolderOthersCanChangeIsNeitherWrittenNorDeletedThrough) {
    writeManifest("Demo.exe\r\nplugins\\x.dll\r\n");
    ASSERT_TRUE(platform.forceFolders(package / kProgramName + "\\plugins"));
    writeBytes(package / kProgramName + "\\plugins\\x.dll", "from the package");
    ASSERT_TRUE(platform.forceFolders(installed("plugins")));
    writeBytes(installed("Setup.ini"), readBytes(package / "Setup.ini"));
    PSECURITY_DESCRIPTOR open = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open,
                                                                     nullptr));
    const BOOL opened = SetFileSecurityA(installed("plugins").c_str(), DACL_SECURITY_INFORMATION, open);
    LocalFree(open);
    ASSERT_TRUE(opened) << GetLastError();

    SetupSettings settings;
    RecordingView view;
    loadFrom(package.path(), settings, view);
    setup::install(settings, view, platform);
    EXPECT_EQ(std::vector<std::string>{"These files could not be copied:\nplugins\\x.dll"}, view.messages);
    EXPECT_FALSE(setup_test::pathExists(installed("plugins\\x.dll")));
    EXPECT_EQ("the main program", readBytes(installed("Demo.exe")));

    writeBytes(installed("plugins\\x.dll"), "theirs");
    SetupSettings copied;
    RecordingView uninstallView;
    loadFrom(kInstallDir, copied, uninstallView);
    uninstallView.mode = setup::SetupMode::Uninstall;
    setup::uninstall(copied, uninstallView, platform);
    ASSERT_EQ(1u, uninstallView.messages.size());
    EXPECT_EQ(0u, uninstallView.messages[0].rfind("These files could not be removed:\nplugins\\x.dll\n", 0))
        << uninstallView.messages[0];
    EXPECT_EQ("theirs", readBytes(installed("plugins\\x.dll")));
    EXPECT_FALSE(setup_test::pathExists(installed("Demo.exe")));
}

}  // namespace

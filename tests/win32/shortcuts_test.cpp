// The shortcut plan over the prefix's own shell folders: six real link files,
// read back by the shell's link object (and by lnkinfo after the run).
#include <windows.h>

#include <gtest/gtest.h>

#include "com_apartment.h"
#include "link_check.h"
#include "setup_error.h"
#include "shell_folders.h"
#include "shortcut_plan.h"
#include "test_folder.h"
#include "unix_link.h"
#include "win32_platform.h"

using setup_test::shellFolder;

namespace {

struct ExpectedLink {
    std::string path;
    std::string target;
};

class ShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.initialised());
        settings.ProgramName = "Demo Shortcuts";
        settings.InstallDir = "C:\\Program Files\\Demo Shortcuts\\";
        settings.MainExe = "Demo.exe";
        settings.loaded = true;
        // shellFolder gives "" for a missing value, which would turn an expected path into "\Demo
        // Shortcuts.lnk" at the root of the drive, so the test stops here instead.
        for (const char* name : {"Desktop", "Start Menu", "Programs", "StartUp", "AppData"})
            ASSERT_FALSE(shellFolder(name).empty()) << name;
    }
    // Runs after the test body, whose locals are gone by then, so a moved or spoiled registry
    // value has been put back before the folders are read again. removeAll then takes a group that
    // still holds another file, such as Notes.txt.
    void TearDown() override {
        setup::removeShortcuts(settings, platform, platform, platform);
        setup_test::removeAll(group());
    }

    // Read from the registry at each call and returned without a trailing backslash, so callers
    // add their own.
    std::string group() const { return shellFolder("Programs") + "\\" + settings.ProgramName; }

    // Worked out here from the registry, not through the plan under test.
    std::vector<ExpectedLink> expectedLinks() const {
        const std::string name = settings.ProgramName + ".lnk";
        const std::string main = settings.InstallDir + settings.MainExe;
        // Desktop must stay first: the test with the linked Desktop drops the first entry to get
        // the other five. Two entries lie in the group folder, and the last one leads to Setup.exe
        // instead of the main program.
        return {{shellFolder("Desktop") + "\\" + name, main},
                {shellFolder("Start Menu") + "\\" + name, main},
                {group() + "\\" + name, main},
                {shellFolder("StartUp") + "\\" + name, main},
                {shellFolder("AppData") + "\\Microsoft\\Internet Explorer\\Quick Launch\\" + name, main},
                {group() + "\\Uninstall.lnk", settings.InstallDir + "Setup.exe"}};
    }

    // Uses the settings as they are at the call, so a test that changes InstallDir checks for the
    // new targets. A missing file ends this helper at once, while a wrong target or working folder
    // is reported and the loop goes on.
    void expectEveryLinkWritten() {
        for (const ExpectedLink& link : expectedLinks()) {
            ASSERT_TRUE(platform.fileExists(link.path)) << link.path;
            setup_test::LinkContents contents = setup_test::readLink(link.path);
            EXPECT_EQ(link.target, contents.target) << link.path;
            EXPECT_EQ(settings.InstallDir, contents.workingFolder) << link.path;
            setup_test::expectLinkContents(link.path, link.target, settings.InstallDir);
        }
    }

    // Declared before platform so that the apartment is joined first and left last, after the
    // platform object is gone.
    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup::SetupSettings settings;
};

TEST_F(ShortcutsTest, SixShortcutsAreWrittenAndTakenAwayAgain) {
    setup::createShortcuts(settings, platform, platform, platform);
    expectEveryLinkWritten();

    setup::removeShortcuts(settings, platform, platform, platform);
    for (const ExpectedLink& link : expectedLinks()) EXPECT_FALSE(setup_test::pathExists(link.path)) << link.path;
    EXPECT_FALSE(setup_test::pathExists(group()));
}

TEST_F(ShortcutsTest, ASecondCreateOverwritesTheSameFiles) {
    setup::createShortcuts(settings, platform, platform, platform);
    // The link paths depend on the program name and the shell folders, not on InstallDir, so the
    // second run meets the same six files. The main target changes from C:\Program Files\Demo
    // Shortcuts\Demo.exe to D:\Elsewhere\Demo.exe, which shows that old contents were replaced.
    settings.InstallDir = "D:\\Elsewhere\\";
    setup::createShortcuts(settings, platform, platform, platform);
    expectEveryLinkWritten();
}

TEST_F(ShortcutsTest, RemovalLeavesAGroupThatHoldsSomethingElse) {
    setup::createShortcuts(settings, platform, platform, platform);
    setup_test::writeBytes(group() + "\\Notes.txt", "the user's own");
    setup::removeShortcuts(settings, platform, platform, platform);
    for (const ExpectedLink& link : expectedLinks()) EXPECT_FALSE(setup_test::pathExists(link.path)) << link.path;
    EXPECT_EQ("the user's own", setup_test::readBytes(group() + "\\Notes.txt"));
}

// A Desktop that is a link (made from the Linux side, which Wine shows as a
// reparse point) to a folder holding a file of the shortcut's name: that file
// is neither written into nor deleted; the other five come and go.
TEST_F(ShortcutsTest, AShellFolderThatIsALinkGetsNoShortcutAndTheOthersComeAndGo) {
    setup_test::TestFolder elsewhere("desk");
    platform.createFolder(elsewhere / "real");
    const std::string behind = elsewhere / "real\\Demo Shortcuts.lnk";
    setup_test::writeBytes(behind, "someone else's file");
    ASSERT_TRUE(setup_test::makeUnixSymlink(elsewhere / "Desktop", elsewhere / "real"));
    // Declared after elsewhere, so it is destroyed first: the registry value is put back before
    // the folder it names is deleted.
    const setup_test::MovedShellFolder desktop("Desktop", elsewhere / "Desktop");
    // Worked out after the move, so the first entry lies under the linked Desktop and is the one
    // to drop. The other paths don't depend on the Desktop value.
    std::vector<ExpectedLink> others = expectedLinks();
    others.erase(others.begin());

    setup::createShortcuts(settings, platform, platform, platform);
    EXPECT_EQ(setup_test::readBytes(behind), "someone else's file");
    for (const ExpectedLink& link : others) EXPECT_TRUE(setup_test::pathExists(link.path)) << link.path;

    setup::removeShortcuts(settings, platform, platform, platform);
    EXPECT_EQ(setup_test::readBytes(behind), "someone else's file");
    for (const ExpectedLink& link : others) EXPECT_FALSE(setup_test::pathExists(link.path)) << link.path;
    EXPECT_TRUE(setup_test::removeUnixSymlink(elsewhere / "Desktop"));
}

TEST_F(ShortcutsTest, AShellFolderOfTheWrongTypeStopsBeforeAnyShortcut) {
    // While this lives, shellFolder("StartUp") would return the number's bytes as text, a single
    // character of value 1. The checks below therefore ask for the Desktop and group paths
    // directly and don't go through expectedLinks.
    setup_test::DwordShellFolder spoiled("StartUp");
    try {
        setup::createShortcuts(settings, platform, platform, platform);
        FAIL() << "no error";
    } catch (const setup::SetupError& error) {
        EXPECT_STREQ("Invalid data type for 'StartUp'", error.what());
    }
    // Neither the Desktop link nor the group may exist, which shows that the bad type was met
    // before anything was written, not halfway through.
    EXPECT_FALSE(setup_test::pathExists(shellFolder("Desktop") + "\\Demo Shortcuts.lnk"));
    EXPECT_FALSE(setup_test::pathExists(group()));
}

}  // namespace

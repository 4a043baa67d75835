// Starting batch files hidden and the installed program by each route.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "com_apartment.h"
#include "desktop_shell_start.h"
#include "setup_error.h"
#include "test_folder.h"
#include "token_rights.h"
#include "win32_platform.h"

using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

class StartHiddenTest : public ::testing::TestWithParam<const char*> {
protected:
    Win32Platform platform;
    TestFolder folder{"start"};
};

// The script writes into its current folder, so the marker also shows that
// the working folder was the one given, not the script's own.
TEST_P(StartHiddenTest, RunsABatchFileInTheGivenFolder) {
    const std::string scriptFolder = folder / GetParam();
    ASSERT_TRUE(platform.forceFolders(scriptFolder));
    const std::string script = scriptFolder + "\\make marker.BAT";
    setup_test::writeBytes(script, "@echo off\r\necho started> marker.txt\r\n");
    platform.createFolder(folder / "work");

    ASSERT_NO_THROW(platform.startHidden(script, folder / "work"));
    EXPECT_TRUE(setup_test::waitFor([&] { return platform.fileExists(folder / "work\\marker.txt"); }));
    EXPECT_FALSE(platform.fileExists(scriptFolder + "\\marker.txt"));
    // Wait until the interpreter has let go of the file before the folder goes.
    EXPECT_TRUE(
        setup_test::waitFor([&] { return static_cast<bool>(platform.deleteFile(folder / "work\\marker.txt")); }));
}

// Spaces and the characters the command interpreter treats specially outside quotes.
INSTANTIATE_TEST_SUITE_P(Folders, StartHiddenTest,
                         ::testing::Values("plain", "with space", "a&b (c) ^d", "sub\\100% sure"));

// A negative check looks once a batch file started after the one it is
// about has run to its end: had the earlier one gone on, it would have got
// there first. True once the later one has run.
bool aLaterBatchFileHasRun(const TestFolder& folder) {
    const std::string script = folder / "later.bat";
    setup_test::writeBytes(script, "@echo off\r\necho ran> later-ran.txt\r\n");
    Win32Platform().startHidden(script, folder.path());
    const bool ran = setup_test::waitFor([&] { return setup_test::pathExists(folder / "later-ran.txt"); });
    Win32Platform platform;
    setup_test::waitFor([&] { return static_cast<bool>(platform.deleteFile(folder / "later-ran.txt")); });
    return ran;
}

// What the removal script waits on: its input ends only with the platform
// object that started it (in the setup program, at the program's end).
TEST(StartHiddenInputTest, ABatchFileReadingItsInputWaitsUntilTheStarterHasGone) {
    TestFolder folder{"wait"};
    const std::string script = folder / "wait.bat";
    setup_test::writeBytes(script, "echo reached> reached.txt\r\nset /p ended=\r\necho ended> ended.txt\r\n");
    auto starter = std::make_unique<Win32Platform>();
    starter->startHidden(script, folder.path());
    // The script has reached its read, and a script whose input had already
    // ended would have passed it by the time a later one has run.
    ASSERT_TRUE(setup_test::waitFor([&] { return setup_test::pathExists(folder / "reached.txt"); }));
    ASSERT_TRUE(aLaterBatchFileHasRun(folder));
    EXPECT_FALSE(setup_test::pathExists(folder / "ended.txt"));
    starter.reset();
    EXPECT_TRUE(setup_test::waitFor([&] { return setup_test::pathExists(folder / "ended.txt"); }));
    Win32Platform platform;
    EXPECT_TRUE(setup_test::waitFor([&] { return static_cast<bool>(platform.deleteFile(folder / "ended.txt")); }));
    EXPECT_TRUE(setup_test::waitFor([&] { return static_cast<bool>(platform.deleteFile(folder / "reached.txt")); }));
}

TEST(StartHiddenFailureTest, AProgramThatCannotBeStartedRaisesTheSystemsError) {
    Win32Platform platform;
    TestFolder folder{"nostart"};
    EXPECT_THROW(platform.startHidden(folder / "missing.exe", folder.path()), setup::SetupError);
    setup_test::writeBytes(folder / "script.bat", "@echo off\r\n");
    EXPECT_THROW(platform.startHidden(folder / "script.bat", "C:\\no such folder"), setup::SetupError);
}

// The registry may ask every command interpreter to run AutoRun commands first
// and to expand "!" (a folder "Fun!" read as "Fun"). Wine's interpreter ignores
// those values, so what is tested is the command line that turns both off.
TEST(BatchCommandLineTest, SwitchesTheInterpretersOwnSettingsOffAndQuotesThePath) {
    EXPECT_EQ("cmd.exe /d /v:off /c \"\"c:\\uninstall.bat\"\"", setup::batchCommandLine("c:\\uninstall.bat"));
    EXPECT_EQ("cmd.exe /d /v:off /c \"\"C:\\Fun! & more\\x.bat\"\"", setup::batchCommandLine("C:\\Fun! & more\\x.bat"));
}

// The installed program starts in the working folder given, not in the
// caller's current folder, by the shells' routes: through the desktop shell
// (Wine's desktop answers as Windows' Explorer does, from a COM apartment),
// and by this program's own shell. The route of the shell window's owner
// needs a window registered as the shell window, which Wine makes only with a
// display: the end-to-end tests show it, with a stand-in shell.
//
// The test thread itself may have joined an apartment for good (the first
// shell link does), so a call that must not be in one runs on a thread of its
// own.
bool startOutsideAnyApartment(Win32Platform& platform, setup::StartRoute route, const std::string& file,
                              const std::string& folder) {
    bool started = false;
    std::thread([&] { started = platform.startAs(route, file, folder); }).join();
    return started;
}

// Wine runs every process elevated, its desktop shell too, so the product's
// own check refuses that shell (see ShellRoutesAskNothingOfAnElevatedShell);
// the route itself is tried here with a check that lets any shell start.
bool anyShell(DWORD) { return true; }

// The process behind the desktop's shell window, 0 while there is none.
// Wine's desktop registers its window a moment after the prefix's first
// program started it: a test of that route waits for it first. Asked from a
// COM apartment, as the route is; the check refuses, so nothing is started.
DWORD desktopShellProcess() {
    static DWORD found;
    found = 0;
    setup::openThroughDesktopShell("C:\\nothing-to-start.bat", "C:\\", [](DWORD process) {
        found = process;
        return false;
    });
    return found;
}
bool waitForTheDesktopShell() {
    return setup_test::waitFor([] { return desktopShellProcess() != 0; }, std::chrono::seconds(60));
}

struct StartRouteCase {
    const char* name;
    setup::StartRoute route;
};

class StartAsTest : public ::testing::TestWithParam<StartRouteCase> {};

TEST_P(StartAsTest, StartsTheFileInTheWorkingFolder) {
    const setup::StartRoute route = GetParam().route;
    Win32Platform platform;
    TestFolder folder{"open"};
    TestFolder elsewhere{"caller"};
    std::unique_ptr<setup::ComApartment> apartment;
    if (route == setup::StartRoute::DesktopShell) {
        apartment = std::make_unique<setup::ComApartment>();
        ASSERT_TRUE(waitForTheDesktopShell());
    }
    const std::string before = platform.currentDirectory();
    ASSERT_TRUE(platform.setCurrentDirectory(elsewhere.path()));
    // The shell's "open" of a batch file runs it; it writes where it runs.
    setup_test::writeBytes(folder / "opened.bat", "@echo off\r\ncd> started-in.txt\r\n");
    EXPECT_TRUE(route == setup::StartRoute::DesktopShell
                    ? setup::openThroughDesktopShell(folder / "opened.bat", folder.path(), &anyShell)
                    : startOutsideAnyApartment(platform, route, folder / "opened.bat", folder.path()));
    EXPECT_TRUE(setup_test::waitFor([&] {
        return platform.fileExists(folder / "started-in.txt") &&
               setup_test::readBytes(folder / "started-in.txt").find("\r\n") != std::string::npos;
    }));
    std::string startedIn = setup_test::readBytes(folder / "started-in.txt");
    startedIn.erase(std::min(startedIn.find("\r\n"), startedIn.size()));
    EXPECT_TRUE(platform.samePath(startedIn + "\\", folder.path())) << startedIn;
    EXPECT_FALSE(platform.fileExists(elsewhere / "started-in.txt"));
    EXPECT_TRUE(setup_test::waitFor([&] { return static_cast<bool>(platform.deleteFile(folder / "started-in.txt")); }));
    platform.setCurrentDirectory(before);
}

INSTANTIATE_TEST_SUITE_P(Routes, StartAsTest,
                         ::testing::Values(StartRouteCase{"DesktopShell", setup::StartRoute::DesktopShell},
                                           StartRouteCase{"ThisProgram", setup::StartRoute::ThisProgram}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shell that would lend more than a plain user's rights is not asked: an
// elevated token, or one above medium integrity (an Explorer restarted from an
// elevated Task Manager, any shell where the account has no split token).
TEST(ShellStanding, OnlyAPlainUsersTokenMayStartTheProgram) {
    const struct {
        bool elevated;
        DWORD integrity;
        bool plain;
    } cases[] = {
        {false, SECURITY_MANDATORY_MEDIUM_RID, true},       {false, SECURITY_MANDATORY_LOW_RID, true},
        {true, SECURITY_MANDATORY_MEDIUM_RID, false},       {false, SECURITY_MANDATORY_MEDIUM_RID + 0x100, false},
        {false, SECURITY_MANDATORY_HIGH_RID, false},        {true, SECURITY_MANDATORY_HIGH_RID, false},
        {false, SECURITY_MANDATORY_SYSTEM_RID, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setup::isPlainUsersStanding(c.elevated, c.integrity), c.plain)
            << c.elevated << " " << std::hex << c.integrity;
    EXPECT_FALSE(setup::processRunsAsPlainUser(0));
}

// Under Wine every process runs elevated, the desktop shell as well: its route
// asks it nothing, and the file is not started.
TEST(ShellStanding, ShellRoutesAskNothingOfAnElevatedShell) {
    ASSERT_TRUE(setup::processRunsElevated());
    EXPECT_FALSE(setup::processRunsAsPlainUser(GetCurrentProcessId()));
    Win32Platform platform;
    TestFolder folder{"open"};
    setup_test::writeBytes(folder / "opened.bat", "@echo off\r\ncd> started-in.txt\r\n");
    const setup::ComApartment apartment;
    ASSERT_TRUE(waitForTheDesktopShell());
    EXPECT_FALSE(platform.startAs(setup::StartRoute::DesktopShell, folder / "opened.bat", folder.path()));
    // The check is asked about the shell's own process, which the window of
    // the desktop names.
    static DWORD asked = 0;
    EXPECT_FALSE(setup::openThroughDesktopShell(folder / "opened.bat", folder.path(), [](DWORD process) {
        asked = process;
        return false;
    }));
    EXPECT_NE(asked, 0u);
    EXPECT_NE(asked, GetCurrentProcessId());
    // Refused before the shell was asked: nothing is on its way.
    EXPECT_FALSE(setup_test::pathExists(folder / "started-in.txt"));
}

// Without a shell window there is no token to borrow; this program's own
// shell tells a file that is not there (the desktop shell is only asked, and
// shows its own message).
TEST(StartAsFailureTest, NoShellWindowAndAMissingFileStartNothing) {
    Win32Platform platform;
    TestFolder folder{"open"};
    setup_test::writeBytes(folder / "opened.bat", "@echo off\r\ncd> started-in.txt\r\n");
    ASSERT_EQ(GetShellWindow(), nullptr);
    EXPECT_FALSE(startOutsideAnyApartment(platform, setup::StartRoute::ShellWindowOwner, folder / "opened.bat",
                                          folder.path()));
    EXPECT_FALSE(startOutsideAnyApartment(platform, setup::StartRoute::ThisProgram, folder / "missing.exe",
                                          folder.path()));
    // A start on its way would have written its file before a later one has run.
    ASSERT_TRUE(aLaterBatchFileHasRun(folder));
    EXPECT_FALSE(setup_test::pathExists(folder / "started-in.txt"));
}

}  // namespace

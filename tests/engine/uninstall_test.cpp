/*
 * Runs uninstall against a fake world and checks the files left, the calls made to the platform
 * and what the page shows. A test first performs a real install, then starts a new session with
 * reload (running from the package folder) or runFromInstallFolder, and only then calls run. Which
 * of the two it picks matters: the running Setup.exe cannot be deleted, so the install folder
 * stays in one case and goes in the other. Locks, links and altered manifests are put in place
 * between install and run.
 */
#include <gtest/gtest.h>

#include "procedures.h"
#include "setup_world.h"
#include "shortcut_plan.h"

namespace setup {
namespace {

using namespace setup::testing;

// The order counts: the expected page log and the expected delete calls follow it.
const std::vector<std::string> kEntries = {"Demo.exe", "Demo.dll", "Readme.txt"};
// Last line of the message that lists files which stayed; the message about a missing manifest
// does not carry it.
const std::string kWayBackLine =
    "Setup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.";

// The tests share this fixture's helpers, but googletest builds a new one for each test, so no
// files or calls carry over.
class Uninstall : public ::testing::Test {
protected:
    // A finished install of kEntries, plus the files the application made itself.
    void installDemo(const std::string& installDir = kInstallDir) {
        // The "3" is the manifest's entry count and has to match the size of kEntries.
        world.addPackage("3", kEntries, installDir);
        world.reload();
        install(world.settings, world.view, world.platform);
        // A failed ASSERT here leaves just this helper; the calling test goes on and will probably
        // report further failures.
        ASSERT_EQ(world.view.path, "Installation Completed !");
        // Added after the install, so neither file is in the manifest; uninstall has to know them
        // by name.
        world.platform.addFile(installDir + "Program.ini");
        world.platform.addFile(installDir + "License.ini");
    }

    void run() { uninstall(world.settings, world.view, world.platform); }

    // The path text is what separates a full uninstall from an incomplete one; label, finished
    // page and single beep are the same for both.
    void expectFinished(const std::string& pathText = "Uninstallation Completed !") {
        EXPECT_EQ(world.view.path, pathText);
        EXPECT_EQ(world.view.pathLabel, "Finished!");
        EXPECT_TRUE(world.view.finishedPage);
        EXPECT_EQ(world.view.beeps, 1);
    }

    // Looks at the whole profile, so a shortcut left anywhere below it fails the test, as does the
    // emptied program folder if it remains.
    void expectNoShortcuts() {
        EXPECT_TRUE(world.platform.filesUnder(kProfile).empty());
        EXPECT_FALSE(world.platform.hasFolder(kPrograms + "\\Demo"));
    }

    SetupWorld world;
};

TEST_F(Uninstall, FromTheInstallFolderEverythingGoesButTheRunningProgram) {
    installDemo();
    world.runFromInstallFolder();
    run();

    expectNoShortcuts();
    EXPECT_EQ(world.platform.filesUnder(kInstallDir), std::vector<std::string>{kInstallDir + "Setup.exe"});
    EXPECT_TRUE(world.platform.hasFolder(kInstallDir));  // for the removal script
    expectFinished();
    EXPECT_TRUE(world.view.messages.empty());

    // The path box shows the three listed files as they are deleted; the leftovers such as
    // Program.ini and the setup's own copies go without being shown.
    const std::vector<std::string> expectedView = {
        "enable path",     "label Deleting ...",
        "path Demo.exe",   "path Demo.dll",
        "path Readme.txt", "events",
        "path Uninstallation Completed !", "label Finished!",
        "finished",        "beep"};
    // One pass over waiting input once the files are gone, before the
    // finished page; no progress.
    EXPECT_EQ(world.view.log, expectedView);
    EXPECT_TRUE(world.platform.callsStartingWith("sleep").empty());
}

// Setup.exe and Setup.ini come last so that an earlier failure can still keep them for another
// run. The calls record attempts: Setup.exe is listed although it is running and stays on disk.
TEST_F(Uninstall, DeletesTheListedFilesThenTheLeftoversInOrder) {
    installDemo();
    world.runFromInstallFolder();
    run();

    std::vector<std::string> expected;
    for (const char* name : {"Demo.exe", "Demo.dll", "Readme.txt", "Program.ini", "License.ini", "Setup.exe",
                             "Setup.ini"})
        expected.push_back("delete " + kInstallDir + name);
    std::vector<std::string> deletes;
    // Shortcuts are deleted too, but their order is not part of this check.
    for (const std::string& call : world.platform.callsStartingWith("delete "))
        if (call.find(".lnk") == std::string::npos) deletes.push_back(call);
    EXPECT_EQ(deletes, expected);
}

TEST_F(Uninstall, FromOutsideTheFolderRemovesItAndLeavesTheCurrentDirectoryInItsParent) {
    installDemo();
    world.reload();  // still the copy in C:\Setup
    run();

    expectNoShortcuts();
    // Nothing runs from the folder this time, so it can be removed along with Setup.exe.
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_TRUE(world.platform.hasFile(kSetupDir + "Setup.exe"));
    EXPECT_EQ(world.platform.currentDirectory(), "C:\\Program Files");
    expectFinished();
    EXPECT_TRUE(world.view.messages.empty());
}

// Adds the parameter to the Uninstall fixture, so these tests can use installDemo and
// expectFinished with another folder.
class UninstallFromAnyFolder : public Uninstall, public ::testing::WithParamInterface<const char*> {};

// With no "C:\Program Files" to step into, the install folder would stay the
// current directory and could not be removed. Its parent is found whichever
// separator the folder is written with.
TEST_P(UninstallFromAnyFolder, LeavesTheFolderThroughItsParentEvenWithoutProgramFiles) {
    const std::string installDir = GetParam();
    world.platform.removeEverythingUnder("C:\\Program Files");
    installDemo(installDir);
    world.reload();
    run();

    EXPECT_FALSE(world.platform.hasFolder(installDir));
    // Checks the plain spelling as well, in case the folder is still there but is not found under
    // the parameter's spelling.
    EXPECT_FALSE(world.platform.hasFolder("C:\\Apps\\Demo"));
    EXPECT_EQ(world.platform.currentDirectory(), "C:\\Apps");
    expectFinished();
}

INSTANTIATE_TEST_SUITE_P(Separators, UninstallFromAnyFolder,
                         ::testing::Values("C:\\Apps\\Demo\\", "C:/Apps/Demo/", "C:\\Apps/Demo/"));

// Shortcuts go before the install folder is looked for, so they are removed even when the folder
// is gone.
TEST_F(Uninstall, WhenNotInstalledRemovesTheShortcutsAndSaysSo) {
    installDemo();
    world.platform.removeEverythingUnder(kInstallDir);
    world.reload();
    run();

    expectNoShortcuts();
    // The message is the whole log: the page is not switched to "Deleting ..." and there is no
    // beep.
    EXPECT_EQ(world.view.log, std::vector<std::string>{"message Program is not installed !"});
    EXPECT_FALSE(world.view.finishedPage);
    EXPECT_EQ(world.view.path, kInstallDir);  // the ready page, so Install can be chosen
}

TEST_F(Uninstall, FolderWithoutManifestIsLeftAsItIsAndThePageSaysSo) {
    installDemo();
    world.platform.removeEverythingUnder(kInstallDir + "Setup.ini");
    world.reload();
    // Drops the calls of the install, so the loop below sees the uninstall's deletes alone.
    world.platform.clearCalls();
    run();

    expectNoShortcuts();
    for (const std::string& call : world.platform.callsStartingWith("delete "))
        EXPECT_NE(call.find(".lnk"), std::string::npos) << call;
    // Three entries, Program.ini, License.ini and Setup.exe make six; without a manifest even the
    // leftovers known by name stay.
    EXPECT_EQ(world.platform.filesUnder(kInstallDir).size(), 6u);
    EXPECT_TRUE(world.platform.hasFolder(kInstallDir));
    expectFinished("Uninstallation incomplete !");
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"Setup.ini is missing from the install folder: no file was removed."});
    EXPECT_FALSE(world.view.pathEnabled);
}

TEST_F(Uninstall, EntryAlreadyGoneIsSkippedSilently) {
    installDemo();
    world.platform.removeEverythingUnder(kInstallDir + "Demo.dll");
    world.reload();
    run();

    // A missing entry is not even tried, so it cannot turn up as a failure.
    EXPECT_TRUE(world.platform.callsStartingWith("delete " + kInstallDir + "Demo.dll").empty());
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    expectFinished();
    EXPECT_TRUE(world.view.messages.empty());
}

TEST_F(Uninstall, BlankLineInTheListEndsTheDeleting) {
    world.addPackage("3", {"Demo.exe", "", "Demo.dll"});
    world.reload();
    install(world.settings, world.view, world.platform);
    // Put there by hand so that the file exists whatever the install did with the entry after the
    // blank line.
    world.platform.addFile(kInstallDir + "Demo.dll");
    world.runFromInstallFolder();
    run();

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.dll"));
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.exe"));
}

TEST_F(Uninstall, FilesThatStayAreReportedButNotTheRunningProgram) {
    installDemo();
    world.runFromInstallFolder();
    // One locked file comes from the manifest and one from the leftovers, to show that both kinds
    // are reported and that deleting goes on after a failure.
    world.platform.lockFile(kInstallDir + "Demo.dll");
    world.platform.lockFile(kInstallDir + "License.ini");
    run();

    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    expectFinished("Uninstallation incomplete !");
    const std::string message = "These files could not be removed:\nDemo.dll: text of error 5\nLicense.ini: text of error 5\n" + kWayBackLine;
    EXPECT_EQ(world.view.messages, std::vector<std::string>{message});
    // The message comes after the finished page and the beep, not before them.
    EXPECT_EQ(world.view.log.back(), "message " + message);
    // The way back stays: the setup's own copies, and so the folder.
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Setup.ini"));
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Setup.exe"));
    // The prefix covers both Setup.exe and Setup.ini: once another file has stayed, neither is
    // tried.
    EXPECT_TRUE(world.platform.callsStartingWith("delete " + kInstallDir + "Setup").empty());
}

// Windows paths ignore case, so the running program must be matched that way; otherwise its failed
// delete would be reported as a file that stayed.
TEST_F(Uninstall, RunningProgramIsRecognisedWhateverTheCase) {
    installDemo();
    world.runFromInstallFolder();
    world.platform.setProgramFile("c:\\PROGRAM FILES\\demo\\SETUP.EXE");
    run();

    expectFinished();
    EXPECT_TRUE(world.view.messages.empty());
}

// The exemption goes by full path, not by the name Setup.exe: here C:\Setup\Setup.exe is running,
// so the copy in the install folder counts as a failure.
TEST_F(Uninstall, SetupProgramThatIsNotTheRunningOneIsAFailure) {
    installDemo();
    world.platform.lockFile(kInstallDir + "Setup.exe");  // held by another process
    world.reload();  // running from C:\Setup
    run();

    expectFinished("Uninstallation incomplete !");
    // Without its program the kept manifest would be no way back, but it stays
    // all the same: the next run from the package finishes with it.
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be removed:\nSetup.exe: text of error 5\n" + kWayBackLine});
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Setup.ini"));
}

TEST_F(Uninstall, EntriesThatWouldLeaveTheFolderAreNeverDeleted) {
    installDemo();
    const std::vector<std::string> outside = {"..\\Shared\\keep.dll", "C:\\Windows\\keep.dll", "\\keep.dll",
                                              "C:keep.dll"};
    // Seven is the three real entries plus the four outside ones, so the count does not cut the
    // list short before them.
    std::string manifest = SetupWorld::manifestText("7", kEntries);
    for (const std::string& entry : outside) manifest += entry + "\r\n";
    world.platform.addFile(kInstallDir + "Setup.ini", manifest);
    // "C:keep.dll" names the file in the current folder of drive C:, here the install folder.
    const std::vector<std::string> kept = {"C:\\Program Files\\Shared\\keep.dll", "C:\\Windows\\keep.dll",
                                           "C:\\keep.dll", kInstallDir + "keep.dll"};
    for (const std::string& file : kept) world.platform.addFile(file, "keep");
    world.runFromInstallFolder();
    run();

    for (const std::string& file : kept) EXPECT_TRUE(world.platform.hasFile(file)) << file;
    for (const std::string& entry : outside)
        EXPECT_TRUE(world.platform.callsStartingWith("delete " + kInstallDir + entry).empty()) << entry;
    expectFinished();  // skipped, not failed
    EXPECT_TRUE(world.view.messages.empty());
}

// "sub" inside the install folder leads elsewhere (a junction or symbolic
// link): what lies behind it is never deleted, and the entry is reported.
TEST_F(Uninstall, EntriesBehindALinkAreSkippedAndReported) {
    // The link is the direct parent of x.dll but lies one level further up for y.dll, so checking
    // just the last folder would miss the second. "real" is an ordinary folder for comparison.
    world.addPackage("4", {"Demo.exe", "sub\\x.dll", "sub\\deeper\\y.dll", "real\\z.dll"});
    world.keepEarlierInstall();
    world.platform.addFolderLink(kInstallDir + "sub");
    world.platform.addFolder(kInstallDir + "real");
    world.reload();
    install(world.settings, world.view, world.platform);
    // What the link leads to: another folder's files, seen through it.
    world.platform.addFile(kInstallDir + "sub\\x.dll", "System32's own");
    world.platform.addFile(kInstallDir + "sub\\deeper\\y.dll", "System32's own");
    world.runFromInstallFolder();

    run();

    // Comparing the content shows that the files were neither deleted nor replaced.
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "sub\\x.dll"), "System32's own");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "sub\\deeper\\y.dll"), "System32's own");
    EXPECT_TRUE(world.platform.callsStartingWith("delete sub").empty());
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "real\\z.dll"));  // no link on its way: deleted
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    expectFinished("Uninstallation incomplete !");
    // The two entries carry no error text, unlike a locked file's "text of error 5", because they
    // are skipped without a delete that could fail.
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"These files could not be removed:\nsub\\x.dll\nsub\\deeper\\y.dll\n" +
                                       kWayBackLine});
}

}  // namespace
}  // namespace setup

/*
 * Runs install() from start to finish against a simulated platform and a view that logs what it is
 * told, then compares files, calls, messages and progress with exact expectations. Each test
 * builds a package, loads the settings from its manifest, may then disturb the simulated disk or
 * registry, and only then runs the procedure. The order matters, since a disturbance after loading
 * meets an install that already has valid settings. Later tests cover progress steps, early stops,
 * refused entries and failed copies. The last group shows that neither install nor uninstall does
 * more than show a message when the settings did not load.
 */
#include <gtest/gtest.h>

#include "entry_rules.h"
#include "failure_list.h"
#include "manifest_layout.h"
#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

// Holds one SetupWorld per test, so nothing carries over between tests. Call prepare() before
// run(); whatever a test changes between the two is seen by install() but not by the loading of
// the settings.
class Install : public ::testing::Test {
protected:
    // The count is text and goes into the manifest as given, so it may disagree with the number of
    // entries: "2" with five entries is a valid arrangement, and so is "-1".
    void prepare(const std::string& fileCount, const std::vector<std::string>& entries) {
        world.addPackage(fileCount, entries);
        world.reload();
    }

    void run() { install(world.settings, world.view, world.platform); }

    std::vector<std::string> installedFiles() const { return world.platform.filesUnder(kInstallDir); }

    SetupWorld world;
};

TEST_F(Install, CopiesTheSetupFilesAndEveryEntryAndEndsOnTheFinishedPage) {
    prepare("2", {"Demo.exe", "Demo.dll"});
    run();

    // The listing is in name order, not copy order: Demo.dll stands before Demo.exe although it is
    // copied second.
    EXPECT_EQ(installedFiles(), (std::vector<std::string>{kInstallDir + "Demo.dll", kInstallDir + "Demo.exe",
                                                           kInstallDir + "Setup.exe", kInstallDir + "Setup.ini"}));
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Demo.dll"), "Demo.dll");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.exe"), "setup program");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.ini"),
              world.platform.fileContent(kSetupDir + "Setup.ini"));
    for (const std::string& link : demoLinkPaths()) EXPECT_TRUE(world.platform.hasFile(link)) << link;

    // With a count of 2 each entry adds 100 / 2 = 50. An entry shows its path, lets events through
    // and moves the bar only after its copy. The lone "events" is the pass after the last entry,
    // and the second "progress 100" comes from the closing steps, which run whatever the bar has
    // reached.
    const std::vector<std::string> expectedView = {
        "enable path", "label Copying ...",
        "path Demo.exe", "events", "progress 50",
        "path Demo.dll", "events", "progress 100", "events",
        "progress 100", "path Installation Completed !", "label Finished!", "finished", "beep"};
    EXPECT_EQ(world.view.log, expectedView);
}

TEST_F(Install, TheFolderComesFirstThenTheShortcutsThenTheCopiesEachWithAPauseBeforeItsMove) {
    prepare("2", {"Demo.exe", "Demo.dll"});
    run();

    const std::vector<std::string> links = demoLinkPaths();
    const std::string group = "mkdir " + kPrograms + "\\Demo";
    // Each file is written whole under one name of the setup's own, then moved over its target.
    const std::string partial = kInstallDir + kPartialCopyName;
    // The group folder is asked for twice, before the third link and again before the sixth. Only
    // the listed entries get a pause; Setup.exe and Setup.ini are moved into place at once. Both
    // setup files come before the first entry.
    const std::vector<std::string> expected = {
        "mkdir C:\\Program Files\\Demo",
        "link " + links[0], "link " + links[1], group, "link " + links[2], "link " + links[3],
        "link " + links[4], group, "link " + links[5],
        // Removals an earlier uninstall left to the restart are taken back.
        "keep at restart " + kInstallDir + "Setup.exe", "keep at restart C:\\Program Files\\Demo",
        "copy " + kSetupDir + "Setup.exe -> " + partial, "replace " + partial + " -> " + kInstallDir + "Setup.exe",
        "copy " + kSetupDir + "Setup.ini -> " + partial, "replace " + partial + " -> " + kInstallDir + "Setup.ini",
        // The pause comes while the copy reaches the disk, before its move.
        "copy " + kPackageDir + "Demo.exe -> " + partial, "sleep 300",
        "replace " + partial + " -> " + kInstallDir + "Demo.exe",
        "copy " + kPackageDir + "Demo.dll -> " + partial, "sleep 300",
        "replace " + partial + " -> " + kInstallDir + "Demo.dll"};
    // The clearing of read-only attributes around each copy has its own tests.
    std::vector<std::string> calls;
    // rfind with position 0 matches only at the start of the call, so a path that merely contains
    // the word is kept.
    for (const std::string& call : world.platform.calls())
        if (call.rfind("writable ", 0) != 0) calls.push_back(call);
    EXPECT_EQ(calls, expected);
}

// The kept Setup.exe is what the Uninstall shortcut runs with administrator
// rights: it must be the program that ran, never a file that lies beside it.
TEST_F(Install, KeepsTheRunningProgramAsSetupExeWhateverItsNameAndWhatLiesBesideIt) {
    world.addPackage("1", {"Demo.exe"});
    world.platform.addFile(kSetupDir + "DemoSetup.exe", "the setup that ran");
    world.platform.addFile(kSetupDir + "Setup.exe", "someone else's program");
    // Stands in for the reload() in prepare(), because the program that runs here has a name other
    // than Setup.exe. Both candidate files have to be in place with different contents, or the
    // check below could not tell which one was copied.
    world.runFrom(kSetupDir + "DemoSetup.exe");

    run();

    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.exe"), "the setup that ran");
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "DemoSetup.exe"));
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.ini"),
              world.platform.fileContent(kSetupDir + "Setup.ini"));
    EXPECT_EQ(world.view.path, "Installation Completed !");
}

TEST_F(Install, AProgramFileThatCannotBeNamedIsReportedAsSetupExeNotCopied) {
    prepare("1", {"Demo.exe"});
    // Emptied after the settings are loaded, so only the copy of the program is affected. The
    // message then has the bare name with no error text, unlike a copy that was tried and failed,
    // which adds ": text of error 2".
    world.platform.setProgramFile("");

    run();

    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Setup.exe"));
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\nSetup.exe"});
}

// Before each entry's copy, and once after the last, while the page still
// shows the copying: input during the last file is not the finished page's.
TEST_F(Install, PendingEventsAreHandledBeforeEachEntrysCopyAndAfterTheLast) {
    prepare("3", {"Demo.exe", "Demo.dll", "Readme.txt"});
    std::vector<std::pair<std::string, bool>> seen;  // the path shown, and whether it is copied yet
    world.view.onPendingEvents = [&] {
        EXPECT_FALSE(world.view.finishedPage);
        // Checks the disk at the moment of the pass for the entry the path box shows. Readme.txt
        // therefore appears twice, first with false before its copy and then with true in the pass
        // after the last.
        seen.emplace_back(world.view.path, world.platform.hasFile(kInstallDir + world.view.path));
    };
    run();
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"Demo.exe", false}, {"Demo.dll", false}, {"Readme.txt", false}, {"Readme.txt", true}}));
    // Three entries at 300 each; the two setup files add nothing.
    EXPECT_EQ(world.platform.sleptMilliseconds(), 900);
}

struct ProgressCase {
    const char* name;
    const char* fileCount;
    // The real number of entries in the list, independent of the written count.
    int entries;
    // Where the bar stands before the install. The procedure does not reset it, so with a step of
    // 0 it stays there: a count of 0 from 40 gives 40, 40 and then the closing 100.
    int startPosition;
    // Positions after each entry, without the closing 100 that the test appends. The step is an
    // integer division: 100 / 7 = 14 gives 14, 28, 42, and 100 / 150 = 0 never moves the bar. A
    // count of -1 gives a step of -100, which the clamp holds at 0.
    std::vector<int> afterEachEntry;
};

// The step depends on the count written in the manifest only, never on the
// real number of entries; the bar clamps what it is given to 0..100.
const ProgressCase kProgressCases[] = {
    {"Three", "3", 3, 0, {33, 66, 99}},
    {"Seven", "7", 3, 0, {14, 28, 42}},
    {"TwoWithFiveEntries", "2", 5, 0, {50, 100, 100, 100, 100}},
    {"HundredFifty", "150", 3, 0, {0, 0, 0}},
    {"MinusOne", "-1", 3, 0, {0, 0, 0}},
    {"MinusThree", "-3", 3, 0, {0, 0, 0}},
    {"Zero", "0", 3, 0, {0, 0, 0}},
    {"ZeroLeavesTheBarWhereItIs", "0", 2, 40, {40, 40}},
    {"MostNegative", "-2147483648", 2, 40, {40, 40}},  // 100 / count is just below zero: step 0
    {"Hundred", "100", 3, 0, {1, 2, 3}},
    {"HundredOne", "101", 2, 0, {0, 0}},
};

// Install already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InstallProgress : public Install, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(InstallProgress, StepsByTheWrittenCountAndEndsAtHundred) {
    const ProgressCase& c = GetParam();
    std::vector<std::string> entries;
    for (int i = 0; i < c.entries; ++i) entries.push_back("File" + std::to_string(i) + ".dat");
    prepare(c.fileCount, entries);
    // Set after prepare() and before run(), so that the install itself meets a bar that is not at
    // its start.
    world.view.position = c.startPosition;

    run();

    std::vector<int> expected = c.afterEachEntry;
    expected.push_back(100);
    EXPECT_EQ(world.view.progressHistory, expected);
    EXPECT_EQ(world.view.path, "Installation Completed !");
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Counts, InstallProgress, ::testing::ValuesIn(kProgressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Install, BlankLineInTheListEndsTheCopying) {
    prepare("3", {"Demo.exe", "", "Demo.dll"});
    // Makes sure the source exists, so that only the blank line can explain why Demo.dll is not
    // installed.
    world.platform.addFile(kPackageDir + "Demo.dll", "Demo.dll");
    run();

    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.dll"));
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    EXPECT_EQ(world.view.eventPasses, 2);  // before Demo.exe, and after it
    EXPECT_EQ(world.view.path, "Installation Completed !");
}

TEST_F(Install, EmptyFileListStillCopiesTheSetupFiles) {
    prepare("0", {});
    run();

    EXPECT_EQ(installedFiles(), (std::vector<std::string>{kInstallDir + "Setup.exe", kInstallDir + "Setup.ini"}));
    EXPECT_TRUE(world.view.finishedPage);
    // The pass after the last entry is skipped too when the list is empty.
    EXPECT_EQ(world.view.eventPasses, 0);
}

TEST_F(Install, EntryInASubFolderIsCopiedOnlyWhenThatFolderExists) {
    prepare("3", {"Demo.exe", "Data\\one.bin", "Help\\two.bin"});
    world.keepEarlierInstall();
    // Only Data exists beforehand. The install makes no sub-folders for entries, so the copy into
    // Help fails and is reported with its error while the other two entries go through.
    world.platform.addFolder(kInstallDir + "Data");
    run();

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Data\\one.bin"));
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir + "Help"));
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\nHelp\\two.bin: text of error 3"});
}

// Where the procedure ends once the folder is made: no message, no change to
// the window, and no shortcut, since nothing was installed for it to start.
struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must do
    // all their work through the world they are given.
    void (*arrange)(SetupWorld&);
};

const StopCase kStopCases[] = {
    {"ManifestGoneAtStart", [](SetupWorld& w) { w.platform.removeEverythingUnder(kSetupDir + "Setup.ini"); }},
};

class InstallStops : public Install, public ::testing::WithParamInterface<StopCase> {};

TEST_P(InstallStops, WithoutAWordOrAShortcut) {
    prepare("2", {"Demo.exe", "Demo.dll"});
    // Runs after the settings have loaded from the manifest. The install gets past its check for
    // loaded settings and stops only when it needs the file again.
    GetParam().arrange(world);
    run();

    for (const std::string& link : demoLinkPaths()) EXPECT_FALSE(world.platform.hasFile(link)) << link;
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
    EXPECT_TRUE(world.view.log.empty());
    EXPECT_FALSE(world.view.finishedPage);
}

INSTANTIATE_TEST_SUITE_P(Causes, InstallStops, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Install, ManifestGoneAtStartStillMakesTheFolder) {
    prepare("1", {"Demo.exe"});
    world.platform.removeEverythingUnder(kSetupDir + "Setup.ini");
    run();
    EXPECT_TRUE(world.platform.hasFolder(kInstallDir));
    // Not even Setup.exe and Setup.ini are there: the stop falls between making the folder and the
    // first copy.
    EXPECT_TRUE(installedFiles().empty());
}

TEST_F(Install, RegistryValueOfTheWrongTypeStopsTheInstall) {
    prepare("1", {"Demo.exe"});
    // The shell folders are read before anything is written, so this error leaves no folder
    // behind, whereas a missing manifest does.
    world.setShellFolder("StartUp", "C:\\X", RegistryType::Binary);

    EXPECT_THROW(run(), SetupError);
    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_TRUE(world.view.log.empty());
}

TEST_F(Install, FailedCopiesAreReportedAfterTheBeepAndTheLoopGoesOn) {
    prepare("4", {"Demo.exe", "Missing.dll", "Locked.dat", "Readme.txt"});
    world.platform.removeEverythingUnder(kPackageDir + "Missing.dll");
    world.platform.removeEverythingUnder(kSetupDir + "Setup.exe");  // the running file is gone
    world.keepEarlierInstall();
    world.platform.addFile(kInstallDir + "Locked.dat", "in use");
    world.platform.lockFile(kInstallDir + "Locked.dat");

    run();

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    // Failed entries move the bar as well: four entries at 100 / 4 = 25 each, then the closing
    // 100.
    EXPECT_EQ(world.view.progressHistory, (std::vector<int>{25, 50, 75, 100, 100}));
    EXPECT_EQ(world.view.path, "Installation incomplete !");
    EXPECT_EQ(world.view.pathLabel, "Finished!");
    EXPECT_TRUE(world.view.finishedPage);
    // The last two log lines show the order of beep and message. Setup.exe heads the list because
    // the setup files are copied before the entries.
    const std::vector<std::string> tail(world.view.log.end() - 2, world.view.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "beep", "message These files could not be copied:\nSetup.exe: text of error 2\n"
                                "Missing.dll: text of error 2\nLocked.dat: text of error 32"}));
}

TEST_F(Install, EntriesThatWouldLeaveTheFolderAreNeverCopiedButCounted) {
    const std::vector<std::string> outside = {"..\\Evil.dll", "C:\\Windows\\Evil.dll", "\\Evil.dll",
                                              "Demo.exe:stream", "Sub\\..\\..\\Evil.dll"};
    // An acceptable entry has to come first, because a manifest whose first entry leads outside
    // the folder does not load at all, as the MainProgramOutsideTheFolder case shows.
    std::vector<std::string> entries = {"Demo.exe"};
    entries.insert(entries.end(), outside.begin(), outside.end());
    prepare("6", entries);
    // Real files at places the refused entries point to, so that a missing source cannot be what
    // prevents the copy.
    world.platform.addFile("C:\\Setup\\Evil.dll", "evil");
    world.platform.addFile("C:\\Windows\\Evil.dll", "evil");

    run();

    EXPECT_EQ(world.platform.callsStartingWith("copy").size(), 3u);  // the two setup files and Demo.exe
    EXPECT_FALSE(world.platform.hasFile("C:\\Program Files\\Evil.dll"));
    // Six entries at 100 / 6 = 16 reach 96, refused ones included, and the closing step sets 100.
    EXPECT_EQ(world.view.progressHistory, (std::vector<int>{16, 32, 48, 64, 80, 96, 100}));
    std::string expected = "These files could not be copied:";
    // Refused entries are listed by name alone, since no copy was tried that could give an error
    // text.
    for (const std::string& entry : outside) expected += "\n" + entry;
    EXPECT_EQ(world.view.messages, std::vector<std::string>{expected});
}

TEST_F(Install, AnEntryTooLongForAnyWindowsPathIsCountedAsNotCopied) {
    // One character over the limit, the shortest length that must be refused. In the message the
    // name is cut to kFailureNameShownLength characters and followed by three dots.
    const std::string tooLong(kLongestWindowsPath + 1, 'x');
    prepare("2", {"Demo.exe", tooLong});

    run();

    EXPECT_EQ(world.platform.callsStartingWith("copy").size(), 3u);  // the two setup files and Demo.exe
    EXPECT_EQ(world.view.progressHistory, (std::vector<int>{50, 100, 100}));
    EXPECT_EQ(world.view.path, "Installation incomplete !");
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\n" +
                                                            tooLong.substr(0, kFailureNameShownLength) + "..."});
}

TEST_F(Install, DevicesAndControlCharactersAreNotCopiedAndTheRestInstalls) {
    // Device names count in any case, with an extension and below a folder. In code page 1252 \xb9
    // and \xb3 are superscript digits, which Windows also accepts as port numbers. A hex escape
    // swallows every hex digit after it, so the character behind one must not be a digit or a
    // letter from a to f.
    const std::vector<std::string> refused = {"NUL.txt", "com1",       "CONIN$",        "docs\\AUX.dat",
                                              "read\x01me.txt", "COM\xb9", "lpt0.log", "LPT\xb3.txt"};
    std::vector<std::string> entries = {"Demo.exe"};
    entries.insert(entries.end(), refused.begin(), refused.end());
    entries.push_back("Readme.txt");
    prepare("10", entries);

    run();

    EXPECT_EQ(installedFiles(), (std::vector<std::string>{kInstallDir + "Demo.exe", kInstallDir + "Readme.txt",
                                                          kInstallDir + "Setup.exe", kInstallDir + "Setup.ini"}));
    for (const std::string& entry : refused)
        EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + entry).empty()) << entry;
    std::string expected = "These files could not be copied:";
    for (const std::string& entry : refused) expected += "\n" + entry;
    EXPECT_EQ(world.view.messages, std::vector<std::string>{expected});
}

struct NotLoadedCase {
    const char* name;
    // The whole text of Setup.ini: title, program name, install folder, file count, then the
    // entries.
    const char* manifest;  // nullptr: none at all
};

const NotLoadedCase kNotLoadedCases[] = {
    {"NoManifest", nullptr},
    {"BadCount", "Demo Setup\r\nDemo\r\nC:\\Program Files\\Demo\\\r\nmany\r\nDemo.exe\r\n"},
    {"MainProgramOutsideTheFolder",
     "Demo Setup\r\nDemo\r\nC:\\Program Files\\Demo\\\r\n1\r\n..\\..\\Windows\\System32\\cmd.exe\r\n"},
    {"InstallFolderAtADriveRoot", "Demo Setup\r\nDemo\r\nC:\\\r\n1\r\nDemo.exe\r\n"},
};

class NotLoaded : public ::testing::TestWithParam<NotLoadedCase> {
protected:
    // Loads the settings as far as they go, whether or not that raises an error, and then clears
    // both logs so that the tests see only what the procedure itself does.
    NotLoaded() {
        if (GetParam().manifest) world.platform.addFile(kSetupDir + "Setup.ini", GetParam().manifest);
        try {
            world.reload();
        } catch (const SetupError&) {
            // The window shows the message and goes on with half-read settings.
        }
        world.view.log.clear();
        world.platform.clearCalls();
    }

    void expectOnlyTheMessage() {
        // Compares the whole log, so a progress step, a beep or the finished page would fail the
        // test as well.
        EXPECT_EQ(world.view.log, std::vector<std::string>{"message Setup.ini could not be loaded !"});
        EXPECT_EQ(world.platform.shellLinksCreated(), 0);
        EXPECT_TRUE(world.platform.calls().empty());
    }

    SetupWorld world;
};

TEST_P(NotLoaded, InstallOnlySaysSo) {
    install(world.settings, world.view, world.platform);
    expectOnlyTheMessage();
    EXPECT_TRUE(world.platform.filesUnder(kProfile).empty());
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
}

TEST_P(NotLoaded, UninstallOnlySaysSo) {
    // Gives the uninstall something to delete: six shortcuts and a program file, all of which must
    // still be there afterwards.
    for (const std::string& link : demoLinkPaths()) world.platform.addFile(link);
    world.platform.addFile(kInstallDir + "Demo.exe");
    uninstall(world.settings, world.view, world.platform);
    expectOnlyTheMessage();
    EXPECT_EQ(world.platform.filesUnder(kProfile).size(), 6u);
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.exe"));
}

INSTANTIATE_TEST_SUITE_P(Settings, NotLoaded, ::testing::ValuesIn(kNotLoadedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace setup

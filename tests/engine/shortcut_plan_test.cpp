/*
 * Checks the shortcuts of an installed program from the plan to the files. buildShortcutPlan turns
 * the user's five shell folders and the program name into up to six rows of link path, kind and
 * group folder; createShortcuts writes those rows and removeShortcuts deletes them again. Both
 * read the folders from the registry when called, so a test can change registry, disk or links
 * between the fixture's setup and the call. The row order is fixed, and tests rely on it through
 * the indexes of demoLinkPaths: the uninstall row comes last, at index 5.
 */
#include "shortcut_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "setup_error.h"
#include "setup_world.h"

namespace setup {

// Stands in setup, not in the unnamed namespace, so that it is found through the type's own
// namespace when GoogleTest compares two whole plans. PrintTo below is placed there for the same
// reason.
bool operator==(const ShortcutSpec& a, const ShortcutSpec& b) {
    return std::tie(a.linkPath, a.kind, a.groupFolder) == std::tie(b.linkPath, b.kind, b.groupFolder);
}

void PrintTo(const ShortcutSpec& row, std::ostream* os) {
    *os << "{" << row.linkPath << ", " << (row.kind == ShortcutKind::Main ? "main" : "uninstall") << ", "
        << row.groupFolder << "}";
}

namespace {

using namespace setup::testing;

const ShortcutKind Main = ShortcutKind::Main;
const ShortcutKind Uninstall = ShortcutKind::Uninstall;

struct PlanCase {
    const char* name;
    ShellFolders folders;
    ShortcutPlan expected;
};

// One letter for each field, in the order Desktop, StartMenu, Programs, StartUp, AppData, so that
// an expected path can be traced to its folder at sight.
const ShellFolders kFull{"C:\\D", "C:\\S", "C:\\P", "C:\\U", "C:\\A"};

// The folders are passed by value, so kFull itself does not change and calls can be nested to
// replace two fields.
ShellFolders with(ShellFolders folders, std::string ShellFolders::*field, const std::string& value) {
    folders.*field = value;
    return folders;
}

// Programs feeds two rows, the program's and the uninstall one, so a blank Programs leaves 6 - 2 =
// 4; a blank value elsewhere costs one row. Blank means nothing left after trimming spaces and
// control characters, but a value that is not blank goes into the path untrimmed. The joining
// backslash is added without looking at the end of the value: "C:\D\" gives C:\D\\Demo.lnk.
const PlanCase kPlanCases[] = {
    {"AllValuesPresent",
     kFull,
     {{"C:\\D\\Demo.lnk", Main, ""},
      {"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Demo.lnk", Main, "C:\\P\\Demo"},
      {"C:\\U\\Demo.lnk", Main, ""},
      {"C:\\A\\Microsoft\\Internet Explorer\\Quick Launch\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Uninstall.lnk", Uninstall, "C:\\P\\Demo"}}},
    {"EmptyProgramsDropsTheGroupRows",
     with(kFull, &ShellFolders::Programs, ""),
     {{"C:\\D\\Demo.lnk", Main, ""},
      {"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\U\\Demo.lnk", Main, ""},
      {"C:\\A\\Microsoft\\Internet Explorer\\Quick Launch\\Demo.lnk", Main, ""}}},
    {"AppDataOfOnlySpacesDropsQuickLaunch",
     with(kFull, &ShellFolders::AppData, "   "),
     {{"C:\\D\\Demo.lnk", Main, ""},
      {"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Demo.lnk", Main, "C:\\P\\Demo"},
      {"C:\\U\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Uninstall.lnk", Uninstall, "C:\\P\\Demo"}}},
    {"ControlCharactersCountAsBlank",
     with(with(kFull, &ShellFolders::Desktop, "\t"), &ShellFolders::StartUp, " \x1a "),
     {{"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Demo.lnk", Main, "C:\\P\\Demo"},
      {"C:\\A\\Microsoft\\Internet Explorer\\Quick Launch\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Uninstall.lnk", Uninstall, "C:\\P\\Demo"}}},
    {"TrailingSpaceIsKeptInThePath",
     with(kFull, &ShellFolders::Desktop, "C:\\D "),
     {{"C:\\D \\Demo.lnk", Main, ""},
      {"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Demo.lnk", Main, "C:\\P\\Demo"},
      {"C:\\U\\Demo.lnk", Main, ""},
      {"C:\\A\\Microsoft\\Internet Explorer\\Quick Launch\\Demo.lnk", Main, ""},
      {"C:\\P\\Demo\\Uninstall.lnk", Uninstall, "C:\\P\\Demo"}}},
    {"ValueEndingInBackslashStillGetsOneInserted",
     with(with(kFull, &ShellFolders::Desktop, "C:\\D\\"), &ShellFolders::Programs, "C:\\P\\"),
     {{"C:\\D\\\\Demo.lnk", Main, ""},
      {"C:\\S\\Demo.lnk", Main, ""},
      {"C:\\P\\\\Demo\\Demo.lnk", Main, "C:\\P\\\\Demo"},
      {"C:\\U\\Demo.lnk", Main, ""},
      {"C:\\A\\Microsoft\\Internet Explorer\\Quick Launch\\Demo.lnk", Main, ""},
      {"C:\\P\\\\Demo\\Uninstall.lnk", Uninstall, "C:\\P\\\\Demo"}}},
    {"NothingPresent", ShellFolders{}, {}},
};

class ShortcutPlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ShortcutPlanTable, BuildsTheRowsInOrder) {
    EXPECT_EQ(buildShortcutPlan(GetParam().folders, "Demo"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Plans, ShortcutPlanTable, ::testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellFolders, ReadsTheFiveValuesAsStored) {
    SetupWorld world;
    world.setShellFolder("Desktop", "C:\\Desk ");
    world.setShellFolder("AppData", "%APPDATA%", RegistryType::ExpandString);  // used unexpanded
    world.platform.setRegistryValue(kShellKey, kShellSubKey, "StartUp", "");

    const ShellFolders folders = readShellFolders(world.platform);
    EXPECT_EQ(folders.Desktop, "C:\\Desk ");
    EXPECT_EQ(folders.StartMenu, kStartMenu);
    EXPECT_EQ(folders.Programs, kPrograms);
    EXPECT_EQ(folders.StartUp, "");
    EXPECT_EQ(folders.AppData, "%APPDATA%");
}

TEST(ShellFolders, MissingValuesReadAsEmpty) {
    FakePlatform platform;
    const ShellFolders folders = readShellFolders(platform);
    EXPECT_EQ(folders.Desktop + folders.StartMenu + folders.Programs + folders.StartUp + folders.AppData, "");
    // Reading also creates the key when it is absent. The fake lists keys in lower case, hence
    // this spelling.
    EXPECT_EQ(platform.createdRegistryKeys().count("software\\microsoft\\windows\\currentversion\\explorer"), 1u);
}

class ShortcutFiles : public ::testing::Test {
protected:
    ShortcutFiles() {
        world.addPackage("1", {"Demo.exe"});
        world.reload();
    }

    // The paths of the saves that were tried, in order, including those that failed; whether a
    // file exists has to be checked separately.
    std::vector<std::string> savedPaths() const {
        std::vector<std::string> paths;
        for (const LinkSave& save : world.platform.linkSaves()) paths.push_back(save.linkPath);
        return paths;
    }

    SetupWorld world;
};

TEST_F(ShortcutFiles, MainObjectSavesRowsOneToFiveAndItsOwnObjectTheUninstallRow) {
    // The same fake is passed three times because it plays each of the platform parts the function
    // asks for.
    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    const std::vector<std::string> paths = demoLinkPaths();
    const std::vector<LinkSave>& saves = world.platform.linkSaves();
    ASSERT_EQ(saves.size(), 6u);
    EXPECT_EQ(world.platform.shellLinksCreated(), 2);
    for (std::size_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(paths[row]);
        // Rows count from 0. The first link object is reused for rows 0 to 4 with only the path
        // changing; the uninstall row has another target and gets object 2.
        const bool uninstallRow = row == 5;
        EXPECT_EQ(saves[row].linkPath, paths[row]);
        EXPECT_EQ(saves[row].object, uninstallRow ? 2 : 1);
        EXPECT_EQ(saves[row].target, kInstallDir + (uninstallRow ? "Setup.exe" : "Demo.exe"));
        EXPECT_EQ(saves[row].workingFolder, kInstallDir);
        EXPECT_TRUE(saves[row].saved);
        EXPECT_TRUE(world.platform.hasFile(paths[row]));
    }
}

TEST_F(ShortcutFiles, GroupFolderIsMadeBeforeEachOfItsLinksIsSaved) {
    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    const std::vector<std::string> paths = demoLinkPaths();
    // Expected twice: each group row asks for the folder on its own, even when the row before it
    // has already had it made.
    const std::string group = "mkdir " + kPrograms + "\\Demo";
    const std::vector<std::string> expected = {
        "link " + paths[0], "link " + paths[1], group, "link " + paths[2],
        "link " + paths[3], "link " + paths[4], group, "link " + paths[5]};
    EXPECT_EQ(world.platform.calls(), expected);
}

TEST_F(ShortcutFiles, EmptyProgramsValueMakesNoGroupAndNoUninstallShortcut) {
    world.setShellFolder("Programs", " ");
    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_TRUE(world.platform.callsStartingWith("mkdir").empty());
    EXPECT_EQ(world.platform.linkSaves().size(), 4u);
    EXPECT_FALSE(world.platform.hasFolder(kPrograms + "\\Demo"));
}

TEST_F(ShortcutFiles, SaveFailuresAreIgnored) {
    world.platform.failLinkSavesTo(kDesktop + "\\Demo.lnk");
    // No folder is made for this row, since only the group folder is created on demand. Its save
    // fails like the refused one on the desktop, and the rows after both are still written.
    world.platform.removeEverythingUnder(kQuickLaunch);  // a profile without Quick Launch

    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_EQ(savedPaths(), demoLinkPaths());
    EXPECT_FALSE(world.platform.hasFile(kDesktop + "\\Demo.lnk"));
    EXPECT_FALSE(world.platform.hasFile(kQuickLaunch + "\\Demo.lnk"));
    EXPECT_TRUE(world.platform.hasFile(kPrograms + "\\Demo\\Uninstall.lnk"));
}

TEST_F(ShortcutFiles, SecondCreateOverwritesTheSameSixFiles) {
    createShortcuts(world.settings, world.platform, world.platform, world.platform);
    const std::vector<std::string> first = world.platform.filesUnder(kProfile);
    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_EQ(world.platform.filesUnder(kProfile), first);
    EXPECT_EQ(first.size(), 6u);
    const std::vector<LinkSave>& saves = world.platform.linkSaves();
    ASSERT_EQ(saves.size(), 12u);
    // Saves 0 to 5 belong to the first call and 6 to 11 to the second, so each is compared with
    // the one six places before it.
    for (std::size_t i = 6; i < 12; ++i) {
        EXPECT_EQ(saves[i].linkPath, saves[i - 6].linkPath);
        EXPECT_TRUE(saves[i].saved);
    }
}

TEST_F(ShortcutFiles, RemovalTakesTheLinksAndTheEmptyGroup) {
    createShortcuts(world.settings, world.platform, world.platform, world.platform);
    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_TRUE(world.platform.filesUnder(kProfile).empty());
    EXPECT_FALSE(world.platform.hasFolder(kPrograms + "\\Demo"));
    // Only the group folder is taken; Programs above it belongs to the user and stays.
    EXPECT_TRUE(world.platform.hasFolder(kPrograms));
}

TEST_F(ShortcutFiles, RemovalLeavesAGroupThatHoldsSomethingElse) {
    createShortcuts(world.settings, world.platform, world.platform, world.platform);
    // This file is in no row of the plan, so it stays, and the group folder, not being empty,
    // stays with it.
    world.platform.addFile(kPrograms + "\\Demo\\Manual.lnk");
    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_EQ(world.platform.filesUnder(kProfile), std::vector<std::string>{kPrograms + "\\Demo\\Manual.lnk"});
    EXPECT_TRUE(world.platform.hasFolder(kPrograms + "\\Demo"));
}

TEST_F(ShortcutFiles, RemovalDeletesOnlyLinksThatExist) {
    world.platform.addShellLinkFile(kDesktop + "\\Demo.lnk", kInstallDir + "Demo.exe");
    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_EQ(world.platform.callsStartingWith("delete"),
              std::vector<std::string>{"delete " + kDesktop + "\\Demo.lnk"});
    // The group folder was never made here, so there is none to remove.
    EXPECT_TRUE(world.platform.callsStartingWith("rmdir").empty());
}

// A shortcut file is deleted only when it is a link into the install folder:
// a "Demo.lnk" of another program of that name, or a file that is no link,
// stays, and so does the group that holds it.
struct FoundShortcut {
    const char* name;
    std::function<void(FakePlatform&, const std::string& linkPath)> arrange;
    bool deleted;
};

// The folder a link points into decides, not whether its target exists: Old.exe is gone and its
// link is still deleted. Folders are compared without regard to case, slash direction or short
// names. The comparison has to stop at a folder boundary, because C:\Program Files\Demo2 begins
// with the same letters as C:\Program Files\Demo.
const FoundShortcut kFoundShortcuts[] = {
    {"ToTheMainProgram", [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, kInstallDir + "Demo.exe"); },
     true},
    {"ToAFileThatIsGone",
     [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, kInstallDir + "Old.exe"); }, true},
    {"ToTheFolderOtherwiseSpelt",
     [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, "c:/PROGRAM FILES/demo/Demo.exe"); }, true},
    {"ToTheFolderByItsShortName",
     [](FakePlatform& p, const std::string& l) {
         p.addShortName("C:\\PROGRA~1", "C:\\Program Files");
         p.addShellLinkFile(l, "C:\\PROGRA~1\\Demo\\Demo.exe");
     },
     true},
    {"ToAnotherProgramOfTheSameName",
     [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, "C:\\Games\\Demo\\Demo.exe"); }, false},
    {"ToAFolderWhoseNameBeginsAlike",
     [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, "C:\\Program Files\\Demo2\\Demo.exe"); },
     false},
    {"ToTheFolderAbove",
     [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, "C:\\Program Files\\Demo.exe"); }, false},
    {"WithNoTarget", [](FakePlatform& p, const std::string& l) { p.addShellLinkFile(l, ""); }, false},
    {"ThatIsNoLink", [](FakePlatform& p, const std::string& l) { p.addFile(l, "someone's notes"); }, false},
};

void PrintTo(const FoundShortcut& found, std::ostream* os) { *os << found.name; }

class FoundShortcuts : public ShortcutFiles, public ::testing::WithParamInterface<FoundShortcut> {};

TEST_P(FoundShortcuts, AreDeletedOnlyWhenTheyLeadIntoTheInstallFolder) {
    world.platform.addFolder(kInstallDir);
    for (const std::string& path : demoLinkPaths()) GetParam().arrange(world.platform, path);

    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    for (const std::string& path : demoLinkPaths()) EXPECT_EQ(world.platform.hasFile(path), !GetParam().deleted) << path;
    // The group folder shares the fate of its links: emptied, it goes; with foreign files still in
    // it, it stays.
    EXPECT_EQ(world.platform.hasFolder(kPrograms + "\\Demo"), !GetParam().deleted);
}

INSTANTIATE_TEST_SUITE_P(Files, FoundShortcuts, ::testing::ValuesIn(kFoundShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortcutFiles, OnlyOurOwnOfTheSixGo) {
    createShortcuts(world.settings, world.platform, world.platform, world.platform);
    const std::string others = kStartMenu + "\\Demo.lnk";
    // Replaces the link just created at row 1 by another program's; only the other five may be
    // deleted.
    world.platform.addShellLinkFile(others, "D:\\Other\\Demo.exe");

    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    EXPECT_EQ(world.platform.filesUnder(kProfile), std::vector<std::string>{others});
    EXPECT_FALSE(world.platform.hasFolder(kPrograms + "\\Demo"));
}

// The shell folders are the user's: any level of a shortcut's path may have
// been made a link to a folder only administrators may write to, or lie on
// another machine. Such a row is neither written nor deleted; the rest are.
struct UnsafePlace {
    const char* name;
    std::function<void(SetupWorld&)> arrange;
    std::vector<std::size_t> skippedRows;  // indexes into demoLinkPaths()
};

// ProgramsIsALink skips row 3 too, because the Startup folder lies below Programs; the Start Menu
// above it and Quick Launch in another branch are not affected. A link at the profile is above all
// six paths. The last three cases move only the desktop value, so just row 0 is lost.
const UnsafePlace kUnsafePlaces[] = {
    {"DesktopIsALink", [](SetupWorld& w) { w.platform.addFolderLink(kDesktop); }, {0}},
    {"TheProfileAboveIsALink", [](SetupWorld& w) { w.platform.addFolderLink("C:\\Users\\Ann"); },
     {0, 1, 2, 3, 4, 5}},
    {"ProgramsIsALink", [](SetupWorld& w) { w.platform.addFolderLink(kPrograms); }, {2, 3, 5}},
    {"TheLinkFileIsALink",
     [](SetupWorld& w) {
         w.platform.addFile("C:\\Windows\\win.ini", "the system's");
         w.platform.addFileLink(kDesktop + "\\Demo.lnk", "C:\\Windows\\win.ini");
     },
     {0}},
    {"DesktopOnAShare", [](SetupWorld& w) { w.setShellFolder("Desktop", "\\\\server\\share\\Desktop"); }, {0}},
    {"DesktopOnANetworkDrive",
     [](SetupWorld& w) {
         w.platform.addNetworkDrive("N:");
         w.platform.addFolder("N:\\Desktop");
         w.setShellFolder("Desktop", "N:\\Desktop");
     },
     {0}},
    {"DesktopWithoutARoot", [](SetupWorld& w) { w.setShellFolder("Desktop", "Desktop"); }, {0}},
};

void PrintTo(const UnsafePlace& place, std::ostream* os) { *os << place.name; }

class UnsafeShortcutPlaces : public ShortcutFiles, public ::testing::WithParamInterface<UnsafePlace> {
protected:
    // Runs after the base fixture has built the world and loaded the settings. That is early
    // enough, because the shell folders are read at the time shortcuts are created or removed.
    UnsafeShortcutPlaces() { GetParam().arrange(world); }
    bool skipped(std::size_t row) const {
        const std::vector<std::size_t>& rows = GetParam().skippedRows;
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

// A place the fake can hold a file at: below a drive letter.
bool onADrive(const std::string& path) { return path.size() > 2 && path[1] == ':'; }

TEST_P(UnsafeShortcutPlaces, AreSkippedWhenWritingAndTheOtherRowsAreWritten) {
    const FakePlatform::Snapshot before = world.platform.snapshot();
    createShortcuts(world.settings, world.platform, world.platform, world.platform);

    std::vector<std::string> written;
    const std::vector<std::string> paths = demoLinkPaths();
    for (std::size_t row = 0; row < paths.size(); ++row)
        if (!skipped(row)) written.push_back(paths[row]);
    // Saves that were tried count here, so a skipped row must not even get as far as a failing
    // save.
    EXPECT_EQ(savedPaths(), written);
    for (const std::string& path : written) EXPECT_TRUE(world.platform.hasFile(path)) << path;
    // Nothing behind a link changed: no file written into, no group folder made.
    const FakePlatform::Snapshot after = world.platform.snapshot();
    // at throws when a file has vanished, so a deleted file fails the test as well as a changed
    // one.
    for (const auto& [key, content] : before.files) EXPECT_EQ(after.files.at(key), content) << key;
    // Row 2 is the first row with a group folder. In the cases above it is skipped together with
    // row 5, the only other one, so no folder may be made.
    if (skipped(2)) {
        EXPECT_TRUE(world.platform.callsStartingWith("mkdir").empty());
    }
}

TEST_P(UnsafeShortcutPlaces, AreSkippedWhenRemovingAndTheOtherRowsAreRemoved) {
    // Every row's file there beforehand, wherever the fake can hold one.
    const ShortcutPlan plan = buildShortcutPlan(readShellFolders(world.platform), "Demo");
    // The plan gives the paths here, not demoLinkPaths, because the case may have moved the
    // desktop. A file that is already there is left alone: in TheLinkFileIsALink it is the file
    // link under test.
    for (const ShortcutSpec& row : plan)
        if (onADrive(row.linkPath) && !world.platform.hasFile(row.linkPath))
            world.platform.addShellLinkFile(row.linkPath, kInstallDir + "Demo.exe");

    removeShortcuts(world.settings, world.platform, world.platform, world.platform);

    std::vector<std::string> deleted;
    // No case blanks a shell folder, so the plan has all six rows and its indexes match those in
    // skippedRows.
    for (std::size_t row = 0; row < plan.size(); ++row) {
        if (!skipped(row)) {
            deleted.push_back("delete " + plan[row].linkPath);
        } else if (onADrive(plan[row].linkPath)) {
            EXPECT_TRUE(world.platform.hasFile(plan[row].linkPath)) << plan[row].linkPath;
        }
    }
    EXPECT_EQ(world.platform.callsStartingWith("delete"), deleted);
}

INSTANTIATE_TEST_SUITE_P(Places, UnsafeShortcutPlaces, ::testing::ValuesIn(kUnsafePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

class ShortcutRegistryErrors : public ShortcutFiles, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShortcutRegistryErrors, NonStringValueStopsBeforeAnyShortcut) {
    world.setShellFolder(GetParam(), "C:\\X", RegistryType::Dword);
    const std::string message = std::string("Invalid data type for '") + GetParam() + "'";

    try {
        createShortcuts(world.settings, world.platform, world.platform, world.platform);
        FAIL() << "no error raised";
    } catch (const SetupError& error) {
        EXPECT_EQ(error.what(), message);
    }
    // All five folders are read before the first link object is made, so a bad value in any of
    // them leaves nothing half done.
    EXPECT_EQ(world.platform.shellLinksCreated(), 0);
    EXPECT_TRUE(world.platform.filesUnder(kProfile).empty());

    world.platform.addFile(kDesktop + "\\Demo.lnk");
    EXPECT_THROW(removeShortcuts(world.settings, world.platform, world.platform, world.platform), SetupError);
}

INSTANTIATE_TEST_SUITE_P(Values, ShortcutRegistryErrors,
                         ::testing::Values("Desktop", "Start Menu", "Programs", "StartUp", "AppData"),
                         [](const auto& info) {
                             // Spaces are not allowed in a GoogleTest name, so "Start Menu"
                             // becomes StartMenu.
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(ShortcutFiles, FailureToMakeALinkObjectRaises) {
    world.platform.failShellLinkCreation();
    // Unlike a failed save, which is ignored, this stops the whole step: without a link object no
    // row could be written.
    EXPECT_THROW(createShortcuts(world.settings, world.platform, world.platform, world.platform), SetupError);
    EXPECT_TRUE(world.platform.filesUnder(kProfile).empty());
}

}  // namespace
}  // namespace setup

namespace setup {
namespace {

// The program name is joined to the shell folders as a file and folder name;
// a name that is no plain name gives no shortcut at all rather than one
// written (and on uninstall deleted) somewhere else.
TEST(ShortcutPlanNames, ANameThatIsNoPlainNameGivesNoShortcut) {
    const ShellFolders folders{"C:\\D", "C:\\S", "C:\\P", "C:\\U", "C:\\A"};
    // Separators, dots alone and a drive prefix would lead out of the shell folder: C:\D joined
    // with "..\Demo" would give C:\Demo.lnk. A blank name names nothing.
    for (const char* name : {"..\\Demo", "..", "...", ". .", "Demo\\Sub", "Demo/Sub", "C:Demo", "\\Demo", "",
                             "   ", "\x1a",
                             // Windows would name the group folder "Notes" and
                             // keep none of these characters.
                             "Notes ", "Notes.", "No*tes", "No?tes", "No\"tes", "<Notes>", "No|tes"})
        EXPECT_TRUE(buildShortcutPlan(folders, name).empty()) << "'" << name << "'";
    // Spaces and dots are refused only where Windows would drop them, at the end. A space inside,
    // a dot in front and a byte above 127 are kept, and each such name gives the full six rows.
    for (const char* name : {"Demo", "Demo 2.0", ".Demo", "Caf\xe9"})
        EXPECT_EQ(buildShortcutPlan(folders, name).size(), 6u) << "'" << name << "'";
}

}  // namespace
}  // namespace setup

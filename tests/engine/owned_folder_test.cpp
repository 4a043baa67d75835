// Install and uninstall change only the folder that is theirs: no link on the
// way to it, no other program's folder, never the setup's own copies as
// entries, and a way back kept when an uninstall leaves files behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"
#include "shortcut_plan.h"

namespace setup {
namespace {

using namespace setup::testing;

const std::string kWayBackLine =
    "Setup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.";

std::string linkMessage(const std::string& folder, const char* done) {
    return "The folder '" + folder + "' leads to another place (a junction or symbolic link): nothing was " + done +
           ".";
}

// Every call that writes, deletes or leaves the program.
std::vector<std::string> changes(const FakePlatform& platform) {
    std::vector<std::string> result;
    for (const std::string& call : platform.calls())
        if (call.rfind("open ", 0) != 0 && call.rfind("sleep ", 0) != 0) result.push_back(call);
    return result;
}

// --- a link at some level from the root down to the install folder

struct LinkCase {
    const char* name;
    std::string installDir;
    std::string link;  // the level made a link, as the message names it
};

class LinkOnTheWay : public ::testing::TestWithParam<LinkCase> {
protected:
    // An installed program (its shortcuts, its files and the kept manifest)
    // whose folder, or a folder above it, is a link: what it leads to is seen
    // through it, another folder's files.
    void arrange() {
        const LinkCase& c = GetParam();
        world.addPackage("2", {"Demo.exe", "Demo.dll"}, c.installDir);
        world.platform.addFolderLink(c.link);
        for (const char* file : {"Demo.exe", "Demo.dll", "Setup.exe"}) world.platform.addFile(c.installDir + file, "theirs");
        world.platform.addFile(c.installDir + "Setup.ini", *world.platform.fileContent(kSetupDir + "Setup.ini"));
        world.reload();
        createShortcuts(world.settings, world.platform, world.platform, world.platform);
        world.platform.clearCalls();
        before = world.platform.snapshot();
    }

    void expectNothingChanged(const char* done) {
        EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
        const FakePlatform::Snapshot after = world.platform.snapshot();
        EXPECT_EQ(after.files, before.files);
        EXPECT_EQ(after.folders, before.folders);
        EXPECT_EQ(world.view.messages, std::vector<std::string>{linkMessage(GetParam().link, done)});
        EXPECT_FALSE(world.view.finishedPage);
    }

    SetupWorld world;
    FakePlatform::Snapshot before;
};

TEST_P(LinkOnTheWay, InstallWritesNothingShortcutsIncluded) {
    arrange();
    install(world.settings, world.view, world.platform);
    expectNothingChanged("installed");
}

TEST_P(LinkOnTheWay, UninstallDeletesNothingShortcutsIncluded) {
    arrange();
    uninstall(world.settings, world.view, world.platform);
    expectNothingChanged("removed");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LinkOnTheWay,
    ::testing::Values(LinkCase{"TheFolderItself", "C:\\Apps\\Demo\\", "C:\\Apps\\Demo"},
                      LinkCase{"ItsParent", "C:\\Apps\\Demo\\", "C:\\Apps"},
                      LinkCase{"ADoubledSeparatorOnTheWay", "C:\\Apps\\\\Demo\\", "C:\\Apps"},
                      LinkCase{"SlashesForBackslashes", "C:/Apps/Demo/", "C:/Apps/Demo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uninstall of a folder that does not exist still looks at the levels that do.
TEST(LinkOnTheWayAlone, UninstallOfAMissingFolderStopsAtALinkAboveIt) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"}, "C:\\Apps\\Demo\\");
    world.platform.addFolderLink("C:\\Apps");
    world.reload();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
    EXPECT_EQ(world.view.messages, std::vector<std::string>{linkMessage("C:\\Apps", "removed")});
}

// --- a level that somebody else can change, or that cannot be checked

struct TrustCase {
    const char* name;
    void (*arrange)(FakePlatform&);
    std::string level;  // the level the message names; "" when the install goes ahead
    const char* why = "can be changed by other users";
};

const TrustCase kTrustCases[] = {
    {"TheFolderOwnedByAnotherUser", [](FakePlatform& p) { p.setFolderRights("C:\\Apps\\Demo", "Bob"); },
     "C:\\Apps\\Demo"},
    {"ItsParentWritableByEveryone", [](FakePlatform& p) { p.setFolderRights("C:\\Apps", "Administrators", true); },
     "C:\\Apps"},
    {"ItsParentOwnedByAnotherUser", [](FakePlatform& p) { p.setFolderRights("C:\\Apps", "Bob"); }, "C:\\Apps"},
    {"ALevelThatCannotBeRead", [](FakePlatform& p) { p.denyRead("C:\\Apps"); }, "C:\\Apps",
     "could not be checked (text of error 5)"},
    // The drive root is judged too: every user may add folders there, but one
    // who may delete or rename them could move the install folder away once
    // the install is over.
    {"TheDriveRootChangeableByEveryone", [](FakePlatform& p) { p.setFolderRights("C:\\", "Administrators", true); },
     "C:\\"},
    {"TheDriveRootOwnedByAnotherUser", [](FakePlatform& p) { p.setFolderRights("C:\\", "Bob"); }, "C:\\"},
    // Owners that may be trusted: installed as usual.
    {"OwnedBySystemAndTrustedInstaller",
     [](FakePlatform& p) {
         p.setFolderRights("C:\\Apps", "TrustedInstaller");
         p.setFolderRights("C:\\Apps\\Demo", "SYSTEM");
     },
     ""},
    {"OwnedByTheRunningAccount", [](FakePlatform& p) { p.setFolderRights("C:\\Apps\\Demo", "Setup"); }, ""},
    {"TheDriveRootOwnedBySystem", [](FakePlatform& p) { p.setFolderRights("C:\\", "SYSTEM"); }, ""},
};

class UntrustedLevel : public ::testing::TestWithParam<TrustCase> {
protected:
    void SetUp() override {
        world.addPackage("1", {"Demo.exe"}, "C:\\Apps\\Demo\\");
        world.platform.addFolder("C:\\Apps\\Demo");
        GetParam().arrange(world.platform);
        world.reload();
    }
    std::string message(const char* done) const {
        return "The folder '" + GetParam().level + "' " + GetParam().why + ": nothing was " + done + ".";
    }
    SetupWorld world;
};

TEST_P(UntrustedLevel, StopsInstallBeforeAnyFileOrShortcut) {
    install(world.settings, world.view, world.platform);
    if (GetParam().level.empty()) {
        EXPECT_EQ(world.view.path, "Installation Completed !");
        return;
    }
    EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
    EXPECT_EQ(world.view.messages, std::vector<std::string>{message("installed")});
    EXPECT_FALSE(world.view.finishedPage);
}

TEST_P(UntrustedLevel, StopsUninstallBeforeAnyDeletionShortcutsIncluded) {
    if (GetParam().level.empty()) return;
    world.keepEarlierInstall("C:\\Apps\\Demo\\");
    world.platform.addFile("C:\\Apps\\Demo\\Demo.exe", "installed");
    createShortcuts(world.settings, world.platform, world.platform, world.platform);
    world.platform.clearCalls();
    const FakePlatform::Snapshot before = world.platform.snapshot();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
    EXPECT_EQ(world.platform.snapshot().files, before.files);
    EXPECT_EQ(world.view.messages, std::vector<std::string>{message("removed")});
}

INSTANTIATE_TEST_SUITE_P(Levels, UntrustedLevel, ::testing::ValuesIn(kTrustCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the levels are held: another program cannot swap the folder mid-copy

// Between two copies another program renames the install folder away and puts
// a link in its place, as any owner of the level above could: the rename is
// refused while the levels are held, every file lands in the folder that was
// checked, and once the install is over the folder is free again.
TEST(HeldLevels, ARenameOfTheInstallFolderDuringTheCopyIsRefused) {
    SetupWorld world;
    world.addPackage("3", {"Demo.exe", "Demo.dll", "Readme.txt"});
    world.reload();
    std::optional<FileResult> renamed;
    world.platform.beforeOperation("copy " + kPackageDir + "Demo.dll", [&] {
        renamed = world.platform.renameFolder(kInstallDir, "C:\\Program Files\\Moved");
        if (*renamed) world.platform.addFolderLink(kInstallDir);
    });
    install(world.settings, world.view, world.platform);

    ASSERT_TRUE(renamed.has_value()) << "the rename was never tried";
    EXPECT_EQ(renamed->errorCode(), kSharingViolation);
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.filesUnder(kInstallDir).size(), 5u);
    EXPECT_TRUE(world.platform.heldLevels().empty());
    EXPECT_TRUE(world.platform.renameFolder(kInstallDir, "C:\\Program Files\\Moved"));
}

// Uninstall holds them too, and lets go of the folder itself only to remove it.
TEST(HeldLevels, UninstallHoldsTheLevelsUntilTheFolderIsRemoved) {
    SetupWorld world;
    world.addPackage("2", {"Demo.exe", "Demo.dll"});
    world.reload();
    install(world.settings, world.view, world.platform);
    std::optional<FileResult> renamed;
    world.platform.beforeOperation("delete " + kInstallDir + "Demo.dll",
                                   [&] { renamed = world.platform.renameFolder(kInstallDir, "C:\\Moved"); });
    uninstall(world.settings, world.view, world.platform);

    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->errorCode(), kSharingViolation);
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_TRUE(world.platform.heldLevels().empty());
}

// --- the missing levels: each made and held before the next is made

const std::string kNewFolder = "C:\\Apps\\Demo\\";

// Everything below "C:\Apps" is missing: both levels are made, in order, and
// held while the files are copied.
TEST(MissingLevels, AreMadeOneAtATimeAndHeldDuringTheCopy) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"}, kNewFolder);
    world.reload();
    std::vector<std::string> heldDuringCopy;
    world.platform.beforeOperation("copy " + kPackageDir + "Demo.exe",
                                   [&] { heldDuringCopy = world.platform.heldLevels(); });
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.platform.callsStartingWith("mkdir C:\\Apps"),
              (std::vector<std::string>{"mkdir C:\\Apps", "mkdir C:\\Apps\\Demo"}));
    for (const char* level : {"c:\\apps", "c:\\apps\\demo"})
        EXPECT_NE(std::find(heldDuringCopy.begin(), heldDuringCopy.end(), level), heldDuringCopy.end()) << level;
    EXPECT_EQ(world.view.path, "Installation Completed !");
}

// Another user acts between the walk and the making of a level, or between
// the making and the hold. What that user put there is never made into,
// and nothing is installed.
struct RaceCase {
    const char* name;
    std::string before;  // the operation the other user's act comes just before
    void (*act)(FakePlatform&);
    std::string error;    // what install raises; "" when it shows `message`
    std::string message;  // "" when it raises
};

const RaceCase kRaceCases[] = {
    {"ALinkWhereALevelIsAboutToBeMade", "mkdir C:\\Apps", [](FakePlatform& p) { p.addFolderLink("C:\\Apps"); },
     "Unable to create directory '" + kNewFolder + "'", ""},
    {"AFolderSomeoneElseMadeFirst", "mkdir C:\\Apps",
     [](FakePlatform& p) {
         p.addFolder("C:\\Apps");
         p.setFolderRights("C:\\Apps", "Bob");
     },
     "Unable to create directory '" + kNewFolder + "'", ""},
    {"ATrustedFolderSomeoneElseMadeFirst", "mkdir C:\\Apps\\Demo",
     [](FakePlatform& p) { p.addFolder("C:\\Apps\\Demo"); }, "Unable to create directory '" + kNewFolder + "'", ""},
    {"AMadeLevelTurnedIntoALinkBeforeItIsHeld", "hold C:\\Apps\\Demo",
     [](FakePlatform& p) { p.addFolderLink("C:\\Apps\\Demo"); }, "",
     linkMessage("C:\\Apps\\Demo", "installed")},
};

class MissingLevelRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(MissingLevelRace, NothingIsMadeThroughItNorInstalled) {
    const RaceCase& c = GetParam();
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"}, kNewFolder);
    world.reload();
    bool acted = false;
    world.platform.beforeOperation(c.before, [&] {
        acted = true;
        c.act(world.platform);
    });
    std::string raised;
    try {
        install(world.settings, world.view, world.platform);
    } catch (const SetupError& e) {
        raised = e.what();
    }

    ASSERT_TRUE(acted) << "the other user never acted";
    EXPECT_EQ(raised, c.error);
    const std::vector<std::string> shown = c.message.empty() ? std::vector<std::string>{} : std::vector{c.message};
    EXPECT_EQ(world.view.messages, shown);
    // Nothing below the level the other user took was made.
    const std::string taken = c.before.substr(c.before.find(' ') + 1);
    for (const std::string& made : world.platform.callsStartingWith("mkdir " + taken + "\\"))
        ADD_FAILURE() << made;
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
    EXPECT_TRUE(world.platform.linkSaves().empty());
    EXPECT_TRUE(world.platform.filesUnder("C:\\Apps").empty());
    EXPECT_FALSE(world.view.finishedPage);
}

INSTANTIATE_TEST_SUITE_P(Levels, MissingLevelRace, ::testing::ValuesIn(kRaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- somebody's files: an existing folder that is not this program's

TEST(OthersFiles, AreNeitherOverwrittenByInstallNorDeletedByUninstall) {
    SetupWorld world;
    world.addPackage("2", {"a.txt", "Program.ini"}, "C:\\Data\\");
    for (const char* file : {"a.txt", "Program.ini", "License.ini"}) world.platform.addFile("C:\\Data\\" + std::string(file), "theirs");
    world.reload();
    const FakePlatform::Snapshot before = world.platform.snapshot();

    install(world.settings, world.view, world.platform);
    EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"The folder 'C:\\Data\\' already holds files of another program or person: "
                                       "choose another folder. Nothing was installed."});

    uninstall(world.settings, world.view, world.platform);
    EXPECT_TRUE(world.platform.callsStartingWith("delete C:\\Data").empty());
    EXPECT_EQ(world.platform.snapshot().files, before.files);
}

TEST(OthersFiles, AnEmptyExistingFolderIsUsed) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"});
    world.platform.addFolder(kInstallDir);
    world.reload();
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Installation Completed !");
}

// --- links inside the folders: the entry is listed, nothing is written through it

TEST(LinkedEntries, AreListedAsNotCopiedAndNothingIsWrittenThroughThem) {
    SetupWorld world;
    world.addPackage("5", {"Demo.exe", "sub\\x.dll", "hosts", "src\\y.dll", "plain\\z.dll"});
    world.keepEarlierInstall();
    world.platform.addFolderLink(kInstallDir + "sub");     // a junction inside the install folder
    world.platform.addFolderLink(kInstallDir + "hosts");   // the target file itself is a link
    world.platform.addFolderLink(kPackageDir + "src");     // the source runs through a link
    world.platform.addFolder(kInstallDir + "plain");
    world.reload();
    install(world.settings, world.view, world.platform);

    EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + "sub").empty());
    EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + "hosts").empty());
    EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + "src").empty());
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "plain\\z.dll"));
    EXPECT_EQ(world.view.path, "Installation incomplete !");
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"These files could not be copied:\nsub\\x.dll\nhosts\nsrc\\y.dll"});
}

// --- an entry's folders inside the install folder: held and judged like its levels

const std::string kPlugins = kInstallDir + "plugins";

struct EntryFolderCase {
    const char* name;
    void (*arrange)(FakePlatform&);
};

// A "plugins" folder that is not the setup's to use. Its file stands for
// what the folder holds (for a link: what it leads to).
const EntryFolderCase kEntryFolderCases[] = {
    {"OthersCanChangeIt", [](FakePlatform& p) { p.setFolderRights(kPlugins, "Administrators", true); }},
    {"OwnedByAnotherUser", [](FakePlatform& p) { p.setFolderRights(kPlugins, "Bob"); }},
    {"ALink", [](FakePlatform& p) { p.addFolderLink(kPlugins); }},
    {"AFolderBelowItALink", [](FakePlatform& p) { p.addFolderLink(kPlugins + "\\x"); }},
    {"NotReadable", [](FakePlatform& p) { p.denyRead(kPlugins); }},
};

class UnusableEntryFolder : public ::testing::TestWithParam<EntryFolderCase> {
protected:
    void SetUp() override {
        world.addPackage("2", {"Demo.exe", "plugins\\x\\x.dll"});
        world.keepEarlierInstall();
        world.platform.addFile(kPlugins + "\\x\\x.dll", "theirs");
        GetParam().arrange(world.platform);
        world.reload();
    }
    SetupWorld world;
};

TEST_P(UnusableEntryFolder, InstallListsTheEntryAndWritesNothingThroughIt) {
    install(world.settings, world.view, world.platform);
    EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + "plugins").empty());
    EXPECT_EQ(world.platform.fileContent(kPlugins + "\\x\\x.dll"), "theirs");
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\nplugins\\x\\x.dll"});
}

TEST_P(UnusableEntryFolder, UninstallListsTheEntryAndDeletesNothingThroughIt) {
    world.platform.addFile(kInstallDir + "Demo.exe", "installed");
    uninstall(world.settings, world.view, world.platform);
    EXPECT_TRUE(world.platform.callsStartingWith("delete " + kPlugins).empty());
    EXPECT_EQ(world.platform.fileContent(kPlugins + "\\x\\x.dll"), "theirs");
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"These files could not be removed:\nplugins\\x\\x.dll\n" + kWayBackLine});
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableEntryFolder, ::testing::ValuesIn(kEntryFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A "plugins" folder of the setup's own: copied into, then deleted from, as
// any file; the folder itself stays, since the setup made none of its
// folders but the install folder. A missing one is not made: the copy fails.
TEST(EntryFolders, AFineOneIsCopiedIntoAndDeletedFromAMissingOneIsNotMade) {
    SetupWorld world;
    world.addPackage("3", {"Demo.exe", "plugins\\x.dll", "missing\\y.dll"});
    world.keepEarlierInstall();
    world.platform.addFolder(kPlugins);
    world.reload();
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.platform.fileContent(kPlugins + "\\x.dll"), "plugins\\x.dll");
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir + "missing"));
    EXPECT_EQ(world.view.messages.size(), 1u);
    EXPECT_EQ(world.view.messages.at(0).rfind("These files could not be copied:\nmissing\\y.dll", 0), 0u)
        << world.view.messages.at(0);

    world.view.messages.clear();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_FALSE(world.platform.hasFile(kPlugins + "\\x.dll"));
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
}

// While an entry is copied or deleted its folder is held: another user who
// may change it cannot rename it away and put a link in its place.
TEST(EntryFolders, AreHeldWhileTheEntryIsCopiedOrDeleted) {
    SetupWorld world;
    world.addPackage("2", {"Demo.exe", "plugins\\x.dll"});
    world.keepEarlierInstall();
    world.platform.addFolder(kPlugins);
    world.reload();
    const auto swapFolder = [&world](std::optional<FileResult>& renamed) {
        return [&world, result = &renamed] {
            *result = world.platform.renameFolder(kPlugins, kInstallDir + "moved");
            if (**result) world.platform.addFolderLink(kPlugins);
        };
    };
    std::optional<FileResult> duringCopy, duringDelete;
    world.platform.beforeOperation("copy " + kPackageDir + "plugins\\x.dll", swapFolder(duringCopy));
    install(world.settings, world.view, world.platform);
    world.platform.beforeOperation("delete " + kPlugins + "\\x.dll", swapFolder(duringDelete));
    uninstall(world.settings, world.view, world.platform);

    for (const std::optional<FileResult>* renamed : {&duringCopy, &duringDelete}) {
        ASSERT_TRUE(renamed->has_value()) << "the rename was never tried";
        EXPECT_EQ((*renamed)->errorCode(), kSharingViolation);
    }
    EXPECT_FALSE(world.platform.isReparsePoint(kPlugins));
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
}

// --- one folder, one program

TEST(OtherProgram, InstallIntoItsFolderChangesNothingAndNamesIt) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"});
    world.platform.addFile(kInstallDir + "Setup.ini", SetupWorld::manifestText("1", {"Other.exe"}));
    // The other program's manifest, with its own name on line 2.
    world.platform.addFile(kInstallDir + "Setup.ini", "Other Setup\r\nOther\r\n" + kInstallDir + "\r\n1\r\nO.exe\r\n");
    world.reload();
    const FakePlatform::Snapshot before = world.platform.snapshot();

    install(world.settings, world.view, world.platform);

    EXPECT_EQ(changes(world.platform), std::vector<std::string>{});
    EXPECT_EQ(world.platform.snapshot().files, before.files);
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"The folder '" + kInstallDir +
                                       "' holds the program 'Other': uninstall it first or choose another folder. "
                                       "Nothing was installed."});
    EXPECT_FALSE(world.view.finishedPage);
}

// The same program again (a repair, or from the installed copy), its name in
// another case: installed as usual.
TEST(OtherProgram, TheSameNameInAnotherCaseIsTheSameProgram) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"});
    world.platform.addFile(kInstallDir + "Setup.ini", "Old\r\nDEMO\r\n" + kInstallDir + "\r\n1\r\nDemo.exe\r\n");
    world.reload();
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.ini"), world.platform.fileContent(kSetupDir + "Setup.ini"));
}

// Entries that name the setup's own copies, in any spelling Windows takes for them.
TEST(SetupOwnFiles, AreNeverCopiedAsEntriesAndListed) {
    SetupWorld world;
    const std::vector<std::string> own = {"SETUP.INI", "setup.exe", ".\\Setup.ini", "Setup.exe.", "Setup.ini  ",
                                          "~setup.TMP"};
    std::vector<std::string> entries = {"Demo.exe"};
    entries.insert(entries.end(), own.begin(), own.end());
    world.addPackage(std::to_string(entries.size()), entries);
    world.reload();
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.ini"), world.platform.fileContent(kSetupDir + "Setup.ini"));
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.exe"), "setup program");
    std::string listed = "These files could not be copied:";
    for (const std::string& entry : own) listed += "\n" + entry;
    EXPECT_EQ(world.view.messages, std::vector<std::string>{listed});
}

// An uninstall whose list names Setup.ini, with a file still in use: the list
// does not take the kept manifest before the files that could not go.
TEST(SetupOwnFiles, AreNotDeletedAsEntriesOnUninstall) {
    SetupWorld world;
    world.addPackage("3", {"Demo.exe", "Demo.dll", "setup.ini"});
    world.reload();
    install(world.settings, world.view, world.platform);
    world.runFromInstallFolder();
    world.platform.lockFile(kInstallDir + "Demo.dll");
    uninstall(world.settings, world.view, world.platform);

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Setup.ini"));
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be removed:\nDemo.dll: text of error 5\n" + kWayBackLine});
}

// --- the way back after an uninstall that left files behind

TEST(WayBack, AFileInUseKeepsTheSetupFilesAndASecondUninstallFinishes) {
    SetupWorld world;
    world.addPackage("2", {"Demo.exe", "Demo.dll"});
    world.reload();
    install(world.settings, world.view, world.platform);
    world.runFromInstallFolder();
    world.platform.lockFile(kInstallDir + "Demo.dll");  // the application still runs
    world.view.mode = SetupMode::Uninstall;
    uninstall(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Uninstallation incomplete !");
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be removed:\nDemo.dll: text of error 5\n" + kWayBackLine});
    for (const char* kept : {"Setup.exe", "Setup.ini", "Demo.dll"})
        EXPECT_TRUE(world.platform.hasFile(kInstallDir + kept)) << kept;
    // OK leaves the setup's copies alone: no removal script.
    world.platform.clearCalls();
    finishAction(world.settings, world.view, world.platform);
    EXPECT_TRUE(world.platform.callsStartingWith("write").empty());
    EXPECT_TRUE(world.platform.callsStartingWith("start").empty());
    EXPECT_TRUE(world.view.closed);

    // Later, with the application ended, the same Setup.exe finishes the job.
    world.platform.unlockFile(kInstallDir + "Demo.dll");
    world.runFromInstallFolder();
    world.view.mode = SetupMode::Uninstall;
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_EQ(world.platform.filesUnder(kInstallDir), std::vector<std::string>{kInstallDir + "Setup.exe"});
    finishAction(world.settings, world.view, world.platform);
    EXPECT_EQ(world.platform.callsStartingWith("start c:\\uninstall.bat").size(), 1u);
}

// --- a folder that holds only the setup's own files is the setup's

// What is left when the window of an uninstall run from the install folder is
// closed without its finish (only the running Setup.exe), and what an install
// that was ended while it copied Setup.exe or Setup.ini leaves.
struct LeftoverCase {
    const char* name;
    std::vector<std::string> files;
};

class SetupFilesLeft : public ::testing::TestWithParam<LeftoverCase> {
protected:
    void arrange() {
        world.addPackage("2", {"Demo.exe", "Demo.dll"});
        world.platform.addFolder(kInstallDir);
        for (const std::string& file : GetParam().files) world.platform.addFile(kInstallDir + file, "left");
        world.reload();
    }
    SetupWorld world;
};

TEST_P(SetupFilesLeft, AreNoObstacleToAnInstall) {
    arrange();
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    // Each name as Windows compares names: a file replaced keeps its spelling.
    const std::map<std::string, std::optional<std::string>> installed = {
        {"Demo.exe", "Demo.exe"},
        {"Demo.dll", "Demo.dll"},
        {"Setup.exe", "setup program"},
        {"Setup.ini", world.platform.fileContent(kSetupDir + "Setup.ini")}};
    EXPECT_EQ(world.platform.filesUnder(kInstallDir).size(), installed.size());
    for (const auto& [file, content] : installed) EXPECT_EQ(world.platform.fileContent(kInstallDir + file), content) << file;
}

TEST_P(SetupFilesLeft, AreRemovedWithTheFolderByAnUninstall) {
    arrange();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
}

INSTANTIATE_TEST_SUITE_P(Leftovers, SetupFilesLeft,
                         ::testing::Values(LeftoverCase{"TheSetupProgram", {"Setup.exe"}},
                                           LeftoverCase{"ThePartialCopy", {"~Setup.tmp"}},
                                           LeftoverCase{"BothInAnotherCase", {"SETUP.EXE", "~setup.TMP"}},
                                           LeftoverCase{"Nothing", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupFilesLeft, BesideAnythingElseAreSomebodysFiles) {
    for (const std::vector<std::string>& files : std::vector<std::vector<std::string>>{
             {"Setup.exe", "notes.txt"}, {"~Setup.tmp", "Setup.exe.bak"}, {"Setup.exe", "sub\\Setup.exe"}}) {
        SetupWorld world;
        world.addPackage("1", {"Demo.exe"});
        for (const std::string& file : files) world.platform.addFile(kInstallDir + file, "theirs");
        world.reload();
        install(world.settings, world.view, world.platform);
        EXPECT_EQ(world.view.messages, std::vector<std::string>{"The folder 'C:\\Program Files\\Demo\\' already holds "
                                                                "files of another program or person: choose "
                                                                "another folder. Nothing was installed."})
            << files[1];
        world.view.messages.clear();
        uninstall(world.settings, world.view, world.platform);
        for (const std::string& file : files) EXPECT_TRUE(world.platform.hasFile(kInstallDir + file)) << file;
        EXPECT_EQ(world.view.path, "Uninstallation incomplete !") << files[1];
    }
}

// An uninstall from the installed copy whose window is closed by the OK
// picture (which only closes): its Setup.exe stays, and a new install there
// completes, as does an uninstall from the package afterwards.
TEST(SetupFilesLeft, AnUninstallClosedBeforeItsFinishLeavesAFolderThatCanBeUsedAgain) {
    SetupWorld world;
    world.addPackage("2", {"Demo.exe", "Demo.dll"});
    world.reload();
    install(world.settings, world.view, world.platform);
    world.runFromInstallFolder();
    world.view.mode = SetupMode::Uninstall;
    uninstall(world.settings, world.view, world.platform);
    ASSERT_EQ(world.platform.filesUnder(kInstallDir), std::vector<std::string>{kInstallDir + "Setup.exe"});
    closeOnly(world.view);
    world.platform.unlockFile(kInstallDir + "Setup.exe");  // that program has ended

    world.runFrom(kSetupDir + "Setup.exe");
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.dll"));
}

// --- a folder that cannot be made

TEST(InstallFolder, ThatCannotBeMadeRaisesWithItsNameAndCopiesNothing) {
    SetupWorld world;
    world.addPackage("1", {"Demo.exe"});
    world.platform.addFile("C:\\Program Files\\Demo", "a file of that name");
    world.reload();
    try {
        install(world.settings, world.view, world.platform);
        ADD_FAILURE() << "no error";
    } catch (const SetupError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create directory 'C:\\Program Files\\Demo\\'");
    }
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
    EXPECT_TRUE(world.view.log.empty());  // still the ready page
}

}  // namespace
}  // namespace setup

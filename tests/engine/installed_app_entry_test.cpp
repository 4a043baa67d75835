/*
 * Runs whole installs and uninstalls on a fake platform and reads back the entry they leave in its
 * list of installed programs. The key comes from the program name and the install folder, while
 * the folder recorded inside the entry decides whose it is. An install writes or renews the
 * program's own entry, and an uninstall drops it once nothing stays behind. The fixture gives
 * every test a fresh world with a package of three files. Tests that uninstall from the installed
 * copy call runFromInstallFolder first.
 */
#include "installed_app_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

const std::vector<std::string> kEntries = {"Demo.exe", "Demo.dll", "Readme.txt"};
const std::string kUninstallKeyHead = "Demo_";

// A missing value and a value of the wrong type come back as texts of their own, so a failed
// comparison tells which it was. Callers ask in lower case even for values added as "DisplayName".
std::string textOf(const FakePlatform::Entry& entry, const std::string& name) {
    const auto it = entry.find(name);
    if (it == entry.end()) return "<none>";
    const std::string* text = std::get_if<std::string>(&it->second.data);
    return text ? *text : "<a number>";
}

// The same number stands for a missing value and for one that holds text, and no test here expects
// it as a real value.
std::uint32_t numberOf(const FakePlatform::Entry& entry, const std::string& name) {
    const auto it = entry.find(name);
    if (it == entry.end()) return 0xDEADBEEF;
    const std::uint32_t* number = std::get_if<std::uint32_t>(&it->second.data);
    return number ? *number : 0xDEADBEEF;
}

class InstalledAppEntry : public ::testing::Test {
protected:
    InstalledAppEntry() {
        world.addPackage("3", kEntries);
        world.reload();
    }

    void runInstall() { install(world.settings, world.view, world.platform); }
    void runUninstall() { uninstall(world.settings, world.view, world.platform); }
    // Worked out from the current settings on each call, so once a test changes InstallDir or
    // ProgramName, entry() and listed() look under the new key.
    std::string key() { return installedAppKey(world.settings, world.platform); }
    // No entry gives an empty one, which reads like an entry without the value asked for. Use
    // listed() where the difference matters.
    FakePlatform::Entry entry() {
        const std::optional<FakePlatform::Entry> found = world.platform.installedAppEntry(key());
        return found ? *found : FakePlatform::Entry();
    }
    bool listed() { return world.platform.installedAppEntry(key()).has_value(); }
    // An entry of another program under our key: it names another folder.
    void addOthersEntry() {
        world.platform.addInstalledAppEntry(
            key(), {{"DisplayName", std::string("Other Demo")}, {"InstallLocation", std::string("D:\\Demo\\")}});
    }

    SetupWorld world;
};

TEST_F(InstalledAppEntry, InstallWritesEveryValue) {
    // The version is set for the path in the install folder, before any file is there: the entry
    // describes the installed program, not the package's copy.
    world.platform.setProgramVersion(kInstallDir + "Demo.exe", {"2.1.0", "Demo Company"});
    world.platform.setToday({2027, 1, 5});
    runInstall();
    ASSERT_EQ(world.view.path, "Installation Completed !");

    EXPECT_TRUE(std::regex_match(key(), std::regex("Demo_[0-9A-F]{8}"))) << key();
    EXPECT_EQ(world.platform.installedAppKeys().size(), 1u);
    const FakePlatform::Entry values = entry();
    EXPECT_EQ(textOf(values, "displayname"), "Demo Setup");
    EXPECT_EQ(textOf(values, "displayicon"), kInstallDir + "Demo.exe");
    EXPECT_EQ(textOf(values, "displayversion"), "2.1.0");
    EXPECT_EQ(textOf(values, "publisher"), "Demo Company");
    EXPECT_EQ(textOf(values, "installlocation"), kInstallDir);
    // The quotes keep the path in one piece: the install folder's name has a space, where an
    // unquoted command line would be split.
    EXPECT_EQ(textOf(values, "uninstallstring"), "\"" + kInstallDir + "Setup.exe\" /uninstall");
    EXPECT_EQ(textOf(values, "quietuninstallstring"), "\"" + kInstallDir + "Setup.exe\" /uninstall /quiet");
    EXPECT_EQ(numberOf(values, "nomodify"), 1u);
    EXPECT_EQ(numberOf(values, "norepair"), 1u);
    // Month and day are padded to two digits, so 2027, 1, 5 becomes 20270105.
    EXPECT_EQ(textOf(values, "installdate"), "20270105");
    // Every byte the install put into the folder, in KiB rounded up: this
    // fake's files are small, so one.
    EXPECT_EQ(numberOf(values, "estimatedsize"), 1u);
    // The eleven values checked above are the whole entry. One more value written by the install
    // needs its own check and a new count here.
    EXPECT_EQ(values.size(), 11u);
}

TEST_F(InstalledAppEntry, EstimatedSizeCountsWhatWasCopied) {
    world.platform.addFile(kPackageDir + "Demo.dll", std::string(3000, 'x'));
    world.platform.lockFile(kPackageDir + "Readme.txt");  // not copied: not counted
    runInstall();
    ASSERT_EQ(world.view.path, "Installation incomplete !");

    std::uint64_t bytes = 0;
    // The setup's own two copies count as well as the package's files.
    for (const char* name : {"Setup.exe", "Setup.ini", "Demo.exe", "Demo.dll"})
        bytes += world.platform.fileContent(kInstallDir + name)->size();
    EXPECT_EQ(numberOf(entry(), "estimatedsize"), (bytes + 1023) / 1024);
    // Demo.dll alone would give (3000 + 1023) / 1024 = 3, so 4 shows that the other files were
    // added before rounding. It also shows that an incomplete install still writes its entry.
    EXPECT_EQ(numberOf(entry(), "estimatedsize"), 4u);
}

TEST_F(InstalledAppEntry, AProgramWithoutVersionResourceHasNoVersionNorPublisher) {
    world.platform.setProgramVersion(kInstallDir + "Demo.exe", {"1.0", "Demo Company"});
    runInstall();
    ASSERT_EQ(textOf(entry(), "displayversion"), "1.0");

    // A reinstall updates the same entry: what the new program no longer says
    // goes from it.
    world.platform.setProgramVersion(kInstallDir + "Demo.exe", {});
    world.platform.setToday({2028, 2, 29});
    world.reload();
    runInstall();

    EXPECT_EQ(world.platform.installedAppKeys().size(), 1u);
    EXPECT_EQ(textOf(entry(), "displayversion"), "<none>");
    EXPECT_EQ(textOf(entry(), "publisher"), "<none>");
    EXPECT_EQ(textOf(entry(), "installdate"), "20280229");
}

TEST_F(InstalledAppEntry, TheKeyIsTheSameForEverySpellingOfTheFolderAndAnotherForAnotherFolder) {
    const std::string ours = key();
    // Lets the fake resolve the short spelling in the list below to the same folder.
    world.platform.addShortName("C:\\PROGRA~1", "C:\\Program Files");
    // In turn: slashes and another case, a trailing dot, a short name, and no backslash at the
    // end.
    for (const char* spelling :
         {"C:/program files/DEMO/", "c:\\Program Files\\Demo.\\", "C:\\PROGRA~1\\Demo\\", "C:\\Program Files\\Demo"}) {
        world.settings.InstallDir = spelling;
        EXPECT_EQ(key(), ours) << spelling;
    }
    world.settings.InstallDir = "C:\\Program Files\\Demo2\\";
    EXPECT_NE(key(), ours);
    world.settings.InstallDir = "D:\\Program Files\\Demo\\";
    EXPECT_NE(key(), ours);
    // "demo" and "Demo" are one program, as a key is one whatever its case.
    world.settings.InstallDir = kInstallDir;
    world.settings.ProgramName = "demo";
    EXPECT_EQ(world.platform.keyOf(key()), world.platform.keyOf(ours));
}

TEST_F(InstalledAppEntry, ANameThatIsNoPlainNameGivesAKeyOfItsOwnAndTheBlankTitleTheName) {
    // A backslash separates registry keys, so this name cannot be the head of a key; "Setup" takes
    // its place. The name of 201 characters below is refused for its length.
    world.settings.ProgramName = "..\\Demo";
    EXPECT_TRUE(std::regex_match(key(), std::regex("Setup_[0-9A-F]{8}"))) << key();
    world.settings.ProgramName = std::string(201, 'D');
    EXPECT_TRUE(std::regex_match(key(), std::regex("Setup_[0-9A-F]{8}"))) << key();

    world.settings.ProgramName = "Demo";
    world.settings.TitleText = "  ";
    // Called directly with no version and no bytes, as only the title matters here. The checks
    // below rely on DisplayName being the first value.
    const std::vector<EntryValue> values = installedAppValues(world.settings, world.platform, {}, 0, {2026, 1, 2});
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0].name, "DisplayName");
    EXPECT_EQ(std::get<std::string>(values[0].data), "Demo");
}

TEST_F(InstalledAppEntry, SizesAreKibibytesRoundedUpAndCappedAtTheLargestNumber) {
    // 1025 bytes give (1025 + 1023) / 1024 = 2. 2^42 bytes are 2^32 KiB, one more than 32 bits
    // hold: without the cap the size would wrap to 0.
    const std::pair<std::uint64_t, std::uint32_t> cases[] = {
        {0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {std::uint64_t{1} << 42, 0xFFFFFFFFu}};
    for (const auto& [bytes, kib] : cases) {
        const std::vector<EntryValue> values =
            installedAppValues(world.settings, world.platform, {}, bytes, {2026, 12, 17});
        const auto size = std::find_if(values.begin(), values.end(),
                                       [](const EntryValue& v) { return v.name == "EstimatedSize"; });
        ASSERT_NE(size, values.end());
        EXPECT_EQ(std::get<std::uint32_t>(size->data), kib) << bytes;
    }
}

TEST_F(InstalledAppEntry, AnotherProgramsEntryIsNeitherChangedNorRemoved) {
    addOthersEntry();
    const FakePlatform::Entry before = entry();
    // The foreign entry is no failure: the install completes and just leaves the entry as it was.
    runInstall();
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(textOf(entry(), "displayname"), "Other Demo");
    EXPECT_EQ(entry().size(), before.size());

    world.runFromInstallFolder();
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_EQ(textOf(entry(), "displayname"), "Other Demo");
}

// Without an InstallLocation nothing shows whose entry it is, so it is left alone although the key
// is the same.
TEST_F(InstalledAppEntry, AnEntryWithoutAFolderIsNotTakenForOurs) {
    world.platform.addInstalledAppEntry(key(), {{"DisplayName", std::string("Someone's")}});
    runInstall();
    EXPECT_EQ(textOf(entry(), "displayname"), "Someone's");
}

// The recorded folder is compared as a folder, not as text: slashes, case and the missing last
// backslash make no difference.
TEST_F(InstalledAppEntry, OurEntryOtherwiseSpeltIsOurs) {
    world.platform.addInstalledAppEntry(
        key(), {{"DisplayName", std::string("Old")}, {"InstallLocation", std::string("c:/program files/demo")}});
    runInstall();
    EXPECT_EQ(textOf(entry(), "displayname"), "Demo Setup");
}

TEST_F(InstalledAppEntry, UninstallRemovesItOnceTheFilesAreGone) {
    runInstall();
    ASSERT_TRUE(listed());
    world.runFromInstallFolder();  // its Setup.exe stays for the removal script
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_FALSE(listed());
}

// The entry is how a user finds the uninstall again, so it has to outlive a run that left
// something to remove.
TEST_F(InstalledAppEntry, UninstallKeepsItWhileAFileStaysBehind) {
    runInstall();
    world.runFromInstallFolder();
    world.platform.lockFile(kInstallDir + "Demo.dll");
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation incomplete !");
    EXPECT_TRUE(listed());

    // Once the file is free, running the uninstall again finishes the job.
    world.platform.unlockFile(kInstallDir + "Demo.dll");
    world.runFromInstallFolder();
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_FALSE(listed());
}

TEST_F(InstalledAppEntry, UninstallKeepsItWhenTheKeptManifestIsMissing) {
    runInstall();
    world.reload();
    world.platform.deleteFile(kInstallDir + "Setup.ini");
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation incomplete !");
    EXPECT_TRUE(listed());
}

// The message says that nothing is installed, yet the entry goes: otherwise the list would go on
// showing a program that is no longer there.
TEST_F(InstalledAppEntry, UninstallOfAFolderThatIsGoneRemovesItsEntry) {
    runInstall();
    world.platform.removeEverythingUnder(kInstallDir);
    world.reload();
    runUninstall();
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"Program is not installed !"});
    EXPECT_FALSE(listed());
}

TEST_F(InstalledAppEntry, AnEntryThatCannotBeWrittenOrRemovedIsToldWithItsReason) {
    world.platform.failInstalledAppChanges(kAccessDenied);
    runInstall();
    EXPECT_EQ(world.view.path, "Installation incomplete !");
    ASSERT_EQ(world.view.messages.size(), 1u);
    // kAccessDenied is error 5, and the message has to carry both the entry's name and that
    // error's text.
    EXPECT_NE(world.view.messages[0].find(std::string(kInstalledAppsEntryName) + ": text of error 5"),
              std::string::npos)
        << world.view.messages[0];

    // Ends the failure, so that the second install writes an entry for the uninstall to fail on.
    world.platform.failInstalledAppChanges(kNoErrorCode);
    world.reload();
    runInstall();
    ASSERT_TRUE(listed());
    world.platform.failInstalledAppChanges(kAccessDenied);
    world.runFromInstallFolder();
    runUninstall();
    EXPECT_EQ(world.view.path, "Uninstallation incomplete !");
    EXPECT_TRUE(listed());
}

TEST_F(InstalledAppEntry, AnInstallThatStopsBeforeItsFilesWritesNone) {
    world.platform.addFile(kInstallDir + "Somebody.txt");  // somebody's folder
    runInstall();
    EXPECT_FALSE(world.view.messages.empty());
    // The whole list is checked, not just our key, so an entry under a wrong key would show too.
    EXPECT_TRUE(world.platform.installedAppKeys().empty());
}

}  // namespace
}  // namespace setup

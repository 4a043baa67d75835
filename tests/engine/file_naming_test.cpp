// Which files the procedures touch when the current directory is not what it
// seems: a change of folder that is refused, a path box that holds a file name
// after an error, and a start from the installed copy.
#include <gtest/gtest.h>

#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

const std::vector<std::string> kEntries = {"Demo.exe", "Demo.dll", "Readme.txt"};

class FileNaming : public ::testing::Test {
protected:
    void installDemo() {
        world.addPackage("3", kEntries);
        world.reload();
        install(world.settings, world.view, world.platform);
        ASSERT_EQ(world.view.path, "Installation Completed !");
        ASSERT_TRUE(world.view.messages.empty());
    }

    SetupWorld world;
};

// A package laid out flat (no sub-folder named after the program) holds the
// same names as the install folder, and its own Setup.ini: the files that a
// delete relative to the wrong folder would take.
TEST_F(FileNaming, RefusedChangesOfFolderLeaveThePackageFolderUntouched) {
    installDemo();
    for (const std::string& entry : kEntries) world.platform.addFile(kSetupDir + entry, "package " + entry);
    world.platform.addFile(kSetupDir + "License.ini", "package licence");
    world.reload();  // from the package folder, C:\Setup
    const FakePlatform::Snapshot before = world.platform.snapshot();
    world.platform.refuseFolderChanges();

    uninstall(world.settings, world.view, world.platform);

    const FakePlatform::Snapshot after = world.platform.snapshot();
    for (const auto& [key, content] : before.files)
        if (key.rfind(world.platform.keyOf(kSetupDir), 0) == 0) {
            ASSERT_TRUE(after.files.count(key)) << key << " was deleted";
            EXPECT_EQ(after.files.at(key), content) << key;
        }
    // Everything listed is gone from the install folder; the folder itself
    // could not be left, so it stays for the removal script.
    EXPECT_TRUE(world.platform.filesUnder(kInstallDir).empty());
    EXPECT_TRUE(world.platform.hasFolder(kInstallDir));
    EXPECT_TRUE(world.platform.callsStartingWith("rmdir " + kInstallDir).empty());
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
}

TEST_F(FileNaming, InstallNeedsNoChangeOfFolder) {
    world.addPackage("3", kEntries);
    world.reload();
    world.platform.refuseFolderChanges();
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.filesUnder(kInstallDir).size(), kEntries.size() + 2);
}

TEST_F(FileNaming, FinishStartsNothingWhenTheInstallFolderCannotBeEntered) {
    installDemo();
    world.platform.refuseFolderChanges();
    world.platform.clearCalls();
    world.view.log.clear();
    finishAction(world.settings, world.view, world.platform);

    EXPECT_TRUE(world.platform.callsStartingWith("open").empty());
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

TEST_F(FileNaming, ManifestAndSetupFilesComeFromTheStartFolderWhereverTheCurrentDirectoryMoved) {
    world.addPackage("3", kEntries);
    world.reload();
    world.platform.addFile("C:\\Elsewhere\\Setup.ini", SetupWorld::manifestText("1", {"Other.exe"}));
    world.platform.addFile("C:\\Elsewhere\\Setup.exe", "someone else's setup");
    world.platform.setCurrentDirectoryForTest("C:\\Elsewhere");
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.exe"), "setup program");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Setup.ini"), world.platform.fileContent(kSetupDir + "Setup.ini"));
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Other.exe"));
}

// After an error in the middle of a procedure the path box holds the entry it
// had reached; the next Start must still work on InstallDir.
TEST_F(FileNaming, InstallAfterAnErrorCreatesTheInstallFolderNotOneNamedByThePathBox) {
    world.addPackage("3", kEntries);
    world.reload();
    // An error while the path box shows the first entry (the package, read
    // whole before anything is written, raises nothing).
    world.platform.beforeOperation("copy " + kPackageDir + "Demo.exe", [] { throw ioError(32); });
    EXPECT_THROW(install(world.settings, world.view, world.platform), SetupError);
    ASSERT_EQ(world.view.path, "Demo.exe");
    world.platform.removeEverythingUnder(kInstallDir);

    install(world.settings, world.view, world.platform);

    EXPECT_FALSE(world.platform.hasFolder(kSetupDir + "Demo.exe"));
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.filesUnder(kInstallDir).size(), kEntries.size() + 2);
}

TEST_F(FileNaming, UninstallAfterAnErrorStillFindsTheProgramInstalled) {
    installDemo();
    world.runFromInstallFolder();
    world.platform.failReadAtLine(kInstallDir + "Setup.ini", 7);
    EXPECT_THROW(uninstall(world.settings, world.view, world.platform), SetupError);
    ASSERT_EQ(world.view.path, "Demo.dll");
    world.platform.failReadAtLine(kInstallDir + "Setup.ini", 0);

    uninstall(world.settings, world.view, world.platform);

    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_EQ(world.platform.filesUnder(kInstallDir), std::vector<std::string>{kInstallDir + "Setup.exe"});
}

// Started from the installed copy with Install left checked: every source is
// its own target (no sub-folder named after the program in the install folder).
TEST_F(FileNaming, InstallFromTheInstalledCopyCopiesNothingOntoItselfAndCompletes) {
    installDemo();
    world.runFromInstallFolder();
    ASSERT_EQ(world.settings.SourceDir, kInstallDir);
    world.platform.clearCalls();
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
}

TEST_F(FileNaming, SameFileThatIsMissingIsStillReported) {
    installDemo();
    world.platform.removeEverythingUnder(kInstallDir + "Readme.txt");
    world.runFromInstallFolder();
    // Any case and a "." in the path still name the same file.
    world.settings.SourceDir = "c:\\program files\\.\\DEMO\\";
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation incomplete !");
    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\nReadme.txt"});
    EXPECT_TRUE(world.platform.callsStartingWith("copy c:").empty());
}

}  // namespace
}  // namespace setup

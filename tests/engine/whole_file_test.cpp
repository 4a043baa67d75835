// Installed files are replaced whole: written under the partial copy's name,
// then moved over their targets. An earlier file's data, which its hard links
// share, is never written into, and an install that ends between the write and
// the move leaves the old file or the new one, and a partial copy that the next
// install and uninstall remove.
#include <gtest/gtest.h>

#include "manifest_layout.h"
#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

// Another user's file, which a hard link in the install folder leads to.
const std::string kOutside = kProfile + "Documents\\Letter.txt";
const std::string kPartial = kInstallDir + kPartialCopyName;

// The process ends (killed, or the machine loses power) at some operation.
struct Crash {};

// Installs until the process ends just before `call`.
void installCrashingAt(SetupWorld& world, const std::string& call) {
    world.platform.beforeOperation(call, [&world] {
        world.platform.endProcess();
        throw Crash();
    });
    EXPECT_THROW(install(world.settings, world.view, world.platform), Crash);
    world.reload();
}

void expectUninstalledCompletely(SetupWorld& world) {
    world.runFromInstallFolder();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    // Only the running program is left, for the removal script.
    EXPECT_EQ(world.platform.filesUnder(kInstallDir), std::vector<std::string>{kInstallDir + "Setup.exe"});
}

class WholeFiles : public ::testing::Test {
protected:
    WholeFiles() {
        world.addPackage("2", {"Demo.exe", "Demo.dll"});
        world.reload();
    }

    void installOnce() {
        install(world.settings, world.view, world.platform);
        ASSERT_EQ(world.view.path, "Installation Completed !");
        world.reload();
    }

    SetupWorld world;
};

TEST_F(WholeFiles, AReinstallOverAHardLinkLeavesTheOtherFileAsItWas) {
    installOnce();
    world.platform.addFile(kOutside, "the letter");
    world.platform.deleteFile(kInstallDir + "Demo.dll");
    world.platform.addHardLink(kInstallDir + "Demo.dll", kOutside);

    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Demo.dll"), "Demo.dll");
    EXPECT_EQ(world.platform.fileContent(kOutside), "the letter");
    EXPECT_FALSE(world.platform.hasFile(kPartial));
}

// Clearing the attribute would clear the other file's too: the file is left,
// listed, and so is the other file.
TEST_F(WholeFiles, AReadOnlyHardLinkIsNeitherReplacedNorRemovedAndTheOtherFileKeepsItsAttribute) {
    installOnce();
    world.platform.addFile(kOutside, "the letter");
    world.platform.deleteFile(kInstallDir + "Demo.dll");
    world.platform.addHardLink(kInstallDir + "Demo.dll", kOutside);
    world.platform.setReadOnly(kOutside);

    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"These files could not be copied:\nDemo.dll: text of error 5"});
    EXPECT_FALSE(world.platform.hasFile(kPartial));

    world.runFromInstallFolder();
    uninstall(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Uninstallation incomplete !");
    EXPECT_EQ(world.platform.fileContent(kOutside), "the letter");
    EXPECT_TRUE(world.platform.isReadOnly(kOutside));
}

TEST_F(WholeFiles, AnInstallEndedBeforeTheMoveLeavesTheOldFileAndTheNextInstallFinishes) {
    installOnce();
    world.platform.addFile(kPackageDir + "Demo.dll", "version 2");
    world.reload();

    installCrashingAt(world, "replace " + kPartial + " -> " + kInstallDir + "Demo.dll");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Demo.dll"), "Demo.dll");
    EXPECT_EQ(world.platform.fileContent(kPartial), "version 2");

    world.platform.setReadOnly(kPartial);  // as a copy from a CD would be, before its attribute went
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Demo.dll"), "version 2");
    EXPECT_FALSE(world.platform.hasFile(kPartial));
}

// Killed at any step of the first install, from the first copy on: Uninstall
// still takes everything, the partial copy included.
TEST(WholeFilesCrash, AFirstInstallEndedAtAnyCopyOrMoveIsUndoneByUninstall) {
    const std::string steps[] = {"copy " + kPackageDir + "Demo.exe", "replace " + kPartial + " -> " + kInstallDir + "Demo.exe",
                                 "copy " + kPackageDir + "Demo.dll", "replace " + kPartial + " -> " + kInstallDir + "Demo.dll"};
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        SetupWorld world;
        world.addPackage("2", {"Demo.exe", "Demo.dll"});
        world.reload();

        installCrashingAt(world, step);
        expectUninstalledCompletely(world);
    }
}

TEST_F(WholeFiles, AFailedMoveLeavesNoPartialCopy) {
    installOnce();
    world.platform.lockFile(kInstallDir + "Demo.dll");

    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.messages,
              std::vector<std::string>{"These files could not be copied:\nDemo.dll: text of error 32"});
    EXPECT_FALSE(world.platform.hasFile(kPartial));
}

// A package folder made a link after the entry was checked: the file opened
// is not inside the package, and is not read.
TEST(WholeFilesSource, ASourceThatIsNotInsideThePackageFolderIsNotCopied) {
    SetupWorld world;
    world.addPackage("2", {"Demo.exe", "sub\\Demo.dll"});
    world.reload();
    world.platform.beforeOperation("copy " + kPackageDir + "sub\\Demo.dll",
                                   [&] { world.platform.addFolderLink(kPackageDir + "sub"); });

    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\nsub\\Demo.dll"});
    EXPECT_FALSE(world.platform.hasFile(kPartial));
}

// A package file, or the running program, that is a second name of a file
// only administrators may read: copied, its bytes would be every user's.
TEST(WholeFilesSource, AFileWithMoreThanOneNameIsListedWithItsReasonAndTheRestInstalls) {
    const std::string secret = "C:\\Windows\\System32\\config\\SAM";
    for (const std::string& linked : {kPackageDir + "Demo.dll", kSetupDir + "Setup.exe"}) {
        SetupWorld world;
        world.addPackage("2", {"Demo.exe", "Demo.dll"});
        world.reload();
        world.platform.addFile(secret, "administrators only");
        world.platform.removeEverythingUnder(linked);
        world.platform.addHardLink(linked, secret);

        install(world.settings, world.view, world.platform);

        const std::string name = linked.substr(linked.rfind('\\') + 1);
        EXPECT_FALSE(world.platform.hasFile(kInstallDir + name)) << linked;
        EXPECT_FALSE(world.platform.hasFile(kPartial)) << linked;
        for (const std::string kept : {"Demo.exe", "Demo.dll", "Setup.exe", "Setup.ini"}) {
            if (kept == name) continue;
            EXPECT_TRUE(world.platform.hasFile(kInstallDir + kept)) << linked << ": " << kept;
        }
        EXPECT_EQ(world.view.path, "Installation incomplete !");
        EXPECT_EQ(world.view.messages, std::vector<std::string>{"These files could not be copied:\n" + name +
                                                                ": The file has more than one name (a hard link)."})
            << linked;
    }
}

}  // namespace
}  // namespace setup

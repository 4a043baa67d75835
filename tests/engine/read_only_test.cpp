// A package from read-only media (a CD, an ISO, a read-only share): every file
// has the read-only attribute, and a copy keeps it.
#include <gtest/gtest.h>

#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

// Setup.exe and Setup.ini are not listed here, though an install puts them in the folder too.
const std::vector<std::string> kEntries = {"Demo.exe", "Demo.dll", "Readme.txt"};

// Each test gets a new world whose package is read-only before the first install; the helpers flag
// files at later points.
class ReadOnly : public ::testing::Test {
protected:
    ReadOnly() {
        world.addPackage("3", kEntries);
        // Has to follow addPackage: the loop flags the files that exist at that moment, and one
        // added later needs its own setReadOnly.
        for (const std::string& file : world.platform.filesUnder(kSetupDir)) world.platform.setReadOnly(file);
        world.reload();
    }

    // Every installed file read-only, as an older install left them.
    void installedReadOnly() {
        for (const std::string& file : world.platform.filesUnder(kInstallDir)) world.platform.setReadOnly(file);
    }

    void addReadOnlyFile(const std::string& path, const std::string& content) {
        world.platform.addFile(path, content);
        world.platform.setReadOnly(path);
    }

    void expectInstalledWritable() {
        const std::vector<std::string> installed = world.platform.filesUnder(kInstallDir);
        // Three entries plus Setup.exe and Setup.ini make five. Without this count an empty
        // install folder would pass, as the loop would have nothing to check.
        EXPECT_EQ(installed.size(), kEntries.size() + 2);
        for (const std::string& file : installed) EXPECT_FALSE(world.platform.isReadOnly(file)) << file;
    }

    SetupWorld world;
};

TEST_F(ReadOnly, InstalledCopiesLoseTheAttributeAndThePackageKeepsIt) {
    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    expectInstalledWritable();
    // The attribute has to be cleared on the copy; clearing it on the source would also give
    // writable copies but change the package.
    for (const std::string& file : world.platform.filesUnder(kSetupDir))
        EXPECT_TRUE(world.platform.isReadOnly(file)) << file;
}

TEST_F(ReadOnly, ASecondInstallOverwritesReadOnlyTargets) {
    install(world.settings, world.view, world.platform);
    // Follows the first install, since before it there are no targets to flag. The new Readme.txt
    // content then proves that the flagged target was overwritten, not skipped.
    installedReadOnly();
    addReadOnlyFile(kPackageDir + "Readme.txt", "version 2");
    world.reload();

    install(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Readme.txt"), "version 2");
    expectInstalledWritable();
}

TEST_F(ReadOnly, UninstallRemovesReadOnlyListedFilesAndLeftoversButNothingElse) {
    install(world.settings, world.view, world.platform);
    installedReadOnly();
    // Neither of these two files is in kEntries, yet License.ini is expected to go and Saved.dat
    // to stay.
    addReadOnlyFile(kInstallDir + "License.ini", "a leftover");
    addReadOnlyFile(kInstallDir + "Saved.dat", "the user's own");
    world.runFromInstallFolder();

    uninstall(world.settings, world.view, world.platform);

    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.view.messages.empty());
    // The running program stays for the removal script, which can now erase it.
    EXPECT_EQ(world.platform.filesUnder(kInstallDir),
              (std::vector<std::string>{kInstallDir + "Saved.dat", kInstallDir + "Setup.exe"}));
    EXPECT_FALSE(world.platform.isReadOnly(kInstallDir + "Setup.exe"));
    EXPECT_TRUE(world.platform.isReadOnly(kInstallDir + "Saved.dat"));
    // The attribute alone would not show that it had been cleared and set again, so the recorded
    // calls are searched as well.
    EXPECT_TRUE(world.platform.callsStartingWith("writable " + kInstallDir + "Saved.dat").empty());
}

}  // namespace
}  // namespace setup

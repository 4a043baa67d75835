#include <gtest/gtest.h>

#include <algorithm>

#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

class Start : public ::testing::Test {
protected:
    Start() {
        world.addPackage("2", {"Demo.exe", "Readme.txt"});
        world.reload();
    }

    void run() { start(world.settings, world.view, world.platform); }

    SetupWorld world;
};

TEST_F(Start, WithInstallCheckedInstalls) {
    world.view.mode = SetupMode::Install;
    run();

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.platform.callsStartingWith("delete").empty());
}

TEST_F(Start, WithUninstallCheckedUninstalls) {
    world.view.mode = SetupMode::Install;
    run();
    world.reload();
    world.view.mode = SetupMode::Uninstall;
    run();

    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
}

TEST_F(Start, WithNeitherCheckedDoesNothing) {
    world.view.mode = SetupMode::Neither;
    run();

    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_TRUE(world.view.log.empty());
}

TEST_F(Start, WithBothCheckedInstallsFirstThenUninstalls) {
    world.view.bothChecked = true;
    run();

    // The install runs to its finished page; the uninstall after it finds the
    // completion text in the path box instead of a folder, so it removes
    // nothing and says so.
    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    const std::vector<std::string>& log = world.view.log;
    const auto finished = std::find(log.begin(), log.end(), "finished");
    const auto notInstalled = std::find(log.begin(), log.end(), "message Program is not installed !");
    ASSERT_NE(finished, log.end());
    ASSERT_NE(notInstalled, log.end());
    EXPECT_LT(finished, notInstalled);
    EXPECT_FALSE(world.platform.hasFile(kDesktop + "\\Demo.lnk"));  // the uninstall took the shortcuts first
}

}  // namespace
}  // namespace setup

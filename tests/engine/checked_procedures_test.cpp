/*
 * Runs runCheckedProcedures on a fake machine and judges it by what it leaves behind: the files,
 * the recorded platform calls, and the view's last text and log. The fixture prepares a package of
 * two entries before each test; the test then sets the choice in the view and calls run().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

class CheckedProcedures : public ::testing::Test {
protected:
    CheckedProcedures() {
        world.addPackage("2", {"Demo.exe", "Readme.txt"});
        world.reload();
    }

    void run() { runCheckedProcedures(world.settings, world.view, world.platform); }

    SetupWorld world;
};

TEST_F(CheckedProcedures, WithInstallCheckedInstalls) {
    world.view.mode = SetupMode::Install;
    run();

    EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    EXPECT_EQ(world.view.path, "Installation Completed !");
    EXPECT_TRUE(world.platform.callsStartingWith("delete").empty());
}

TEST_F(CheckedProcedures, WithUninstallCheckedUninstalls) {
    world.view.mode = SetupMode::Install;
    run();
    // The reload also has to drop the calls recorded so far, or the install's copies would fail
    // the last check of this test.
    world.reload();
    world.view.mode = SetupMode::Uninstall;
    run();

    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    EXPECT_TRUE(world.platform.callsStartingWith("copy").empty());
}

TEST_F(CheckedProcedures, WithNeitherCheckedDoesNothing) {
    world.view.mode = SetupMode::Neither;
    run();

    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_TRUE(world.view.log.empty());
}

TEST_F(CheckedProcedures, WithBothCheckedInstallsFirstThenUninstalls) {
    world.view.bothChecked = true;
    run();

    // The install runs to its finished page, then the uninstall undoes it:
    // every copy comes before the first deletion, and the uninstall has the
    // last word.
    const std::vector<std::string>& calls = world.platform.calls();
    const auto isCopy = [](const std::string& call) { return call.rfind("copy ", 0) == 0; };
    const auto isDelete = [](const std::string& call) { return call.rfind("delete ", 0) == 0; };
    const auto lastCopy = std::find_if(calls.rbegin(), calls.rend(), isCopy);
    const auto firstDelete = std::find_if(calls.begin(), calls.end(), isDelete);
    // Without a copy, base() below would be the beginning, and the order check would pass for
    // nothing.
    ASSERT_NE(lastCopy, calls.rend());
    ASSERT_NE(firstDelete, calls.end());
    // base() lies one past the copy found. With the last copy at index 4 it gives 5, so the first
    // deletion must be at index 6 or later, with at least one other call between.
    EXPECT_LT(lastCopy.base() - calls.begin(), firstDelete - calls.begin());
    EXPECT_EQ(std::count(world.view.log.begin(), world.view.log.end(), "finished"), 2);
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Readme.txt"));
    EXPECT_FALSE(world.platform.hasFile(kDesktop + "\\Demo.lnk"));
    EXPECT_EQ(world.view.path, "Uninstallation Completed !");
}

}  // namespace
}  // namespace setup

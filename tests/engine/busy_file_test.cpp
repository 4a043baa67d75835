// A file that another program holds for a moment is waited for, about every
// 100 ms for up to two seconds, by install's copies and uninstall's deletions;
// nothing else is waited for, and a file that is free costs no wait at all.
#include <gtest/gtest.h>

#include "busy_retry.h"
#include "manifest_layout.h"
#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

enum class Hold { BusyForTries, FailsWithCode };

struct BusyCase {
    const char* name;
    bool uninstalling;
    Hold hold;
    int triesOrCode;
    std::size_t attempts;  // replacements of, or deletions of, the held file
    const char* listed;    // the line of the failure message, or nullptr when done
};

const BusyCase kBusyCases[] = {
    {"FreeFileIsCopiedAtOnce", false, Hold::BusyForTries, 0, 1, nullptr},
    {"BusyForAMomentIsCopiedAfterTheWait", false, Hold::BusyForTries, 3, 4, nullptr},
    {"BusyUpToTheBoundIsCopied", false, Hold::BusyForTries, 20, 21, nullptr},
    {"BusyLongerIsListedWithItsReason", false, Hold::BusyForTries, 1000, 21, "Demo.dll: text of error 32"},
    {"LockedRangeIsWaitedForToo", false, Hold::FailsWithCode, 33, 21, "Demo.dll: text of error 33"},
    {"AccessDeniedIsNotWaitedFor", false, Hold::FailsWithCode, 5, 1, "Demo.dll: text of error 5"},
    {"DiskFullIsNotWaitedFor", false, Hold::FailsWithCode, 112, 1, "Demo.dll: text of error 112"},
    {"FreeFileIsDeletedAtOnce", true, Hold::BusyForTries, 0, 1, nullptr},
    {"BusyForAMomentIsDeletedAfterTheWait", true, Hold::BusyForTries, 3, 4, nullptr},
    {"BusyLongerIsLeftAndListedWithItsReason", true, Hold::BusyForTries, 1000, 21, "Demo.dll: text of error 32"},
    {"AccessDeniedDeletionIsNotWaitedFor", true, Hold::FailsWithCode, 5, 1, "Demo.dll: text of error 5"},
};

class BusyFile : public ::testing::TestWithParam<BusyCase> {
protected:
    const std::string held = kInstallDir + "Demo.dll";
    SetupWorld world;
};

TEST_P(BusyFile, IsWaitedForOnlyWhileBusyAndWithinTheBound) {
    const BusyCase& c = GetParam();
    world.addPackage("2", {"Demo.exe", "Demo.dll"});
    world.reload();
    if (c.uninstalling) {
        install(world.settings, world.view, world.platform);
        ASSERT_EQ(world.view.path, "Installation Completed !");
        world.reload();
    }
    if (c.hold == Hold::BusyForTries)
        world.platform.makeBusy(held, c.triesOrCode);
    else
        world.platform.failWithCode(held, static_cast<SystemErrorCode>(c.triesOrCode));

    if (c.uninstalling)
        uninstall(world.settings, world.view, world.platform);
    else
        install(world.settings, world.view, world.platform);

    // A copy is written under the partial copy's name, then moved over the held file.
    const std::string attempt =
        c.uninstalling ? "delete " + held : "replace " + kInstallDir + kPartialCopyName + " -> " + held;
    EXPECT_EQ(world.platform.callsStartingWith(attempt).size(), c.attempts);
    // One wait between two attempts, and no other: the pause after each
    // installed file stays as it is.
    EXPECT_EQ(world.platform.callsStartingWith("sleep " + std::to_string(kBusyRetryIntervalMs)).size(),
              c.attempts - 1);
    EXPECT_EQ(world.platform.callsStartingWith("sleep 300").size(), c.uninstalling ? 0u : 2u);

    const char* heading = c.uninstalling ? "These files could not be removed:\n" : "These files could not be copied:\n";
    // An uninstall that leaves a file says that its way back stays.
    const std::string wayBack = c.uninstalling ? "\nSetup.exe and Setup.ini stay in the install folder: run "
                                                 "Uninstall again once these files are free."
                                               : "";
    if (c.listed) {
        EXPECT_EQ(world.view.messages, std::vector<std::string>{heading + std::string(c.listed) + wayBack});
    } else {
        EXPECT_TRUE(world.view.messages.empty());
        EXPECT_EQ(world.platform.hasFile(held), !c.uninstalling);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BusyFile, ::testing::ValuesIn(kBusyCases),
                         [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace setup

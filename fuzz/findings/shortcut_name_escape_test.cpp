// A program name that climbs out of the shell folders: the shortcuts must stay
// in them, and uninstall must not delete a link file that lies elsewhere.
// Found by procedures_fuzz; kept here until the engine refuses such names, then
// it belongs with the engine's tests (tests/engine).
#include <gtest/gtest.h>

#include "procedures.h"
#include "setup_error.h"
#include "../../tests/engine/setup_world.h"

namespace setup::testing {
namespace {

const std::string kEscapingName = "..\\..\\Escaped";
// Desktop\..\..\Escaped.lnk
const std::string kOutsideLink = "C:\\Users\\Escaped.lnk";

std::string manifestNamed(const std::string& programName) {
    return "Demo Setup\r\n" + programName + "\r\n" + kInstallDir + "\r\n1\r\nDemo.exe\r\n";
}

TEST(ShortcutNameEscape, InstallWritesNoLinkOutsideTheShellFolders) {
    SetupWorld world;
    world.platform.addFile(kSetupDir + "Setup.ini", manifestNamed(kEscapingName));
    world.reload();
    ASSERT_TRUE(world.settings.loaded);
    try {
        install(world.settings, world.view, world.platform);
    } catch (const SetupError&) {
    }
    EXPECT_FALSE(world.platform.hasFile(kOutsideLink));
    for (const LinkSave& save : world.platform.linkSaves())
        EXPECT_EQ(world.platform.keyOf(save.linkPath).rfind(world.platform.keyOf(kProfile), 0), 0u)
            << save.linkPath;
}

TEST(ShortcutNameEscape, UninstallLeavesALinkOutsideTheShellFoldersAlone) {
    SetupWorld world;
    world.platform.addFile(kSetupDir + "Setup.ini", manifestNamed(kEscapingName));
    world.platform.addFile(kOutsideLink, "someone else's shortcut");
    world.platform.addFolder(kInstallDir);
    world.reload();
    ASSERT_TRUE(world.settings.loaded);
    try {
        uninstall(world.settings, world.view, world.platform);
    } catch (const SetupError&) {
    }
    EXPECT_TRUE(world.platform.hasFile(kOutsideLink));
}

}  // namespace
}  // namespace setup::testing

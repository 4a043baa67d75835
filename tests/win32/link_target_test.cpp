// What a shortcut file points to, read back through the shell's link object:
// a link into a folder, a link elsewhere, a link whose target is gone, a file
// that is no link, a link file cut short.
#include <windows.h>

#include <gtest/gtest.h>

#include "com_apartment.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

// The apartment is declared first, so it is constructed before the platform and destroyed after
// it; the shell's link objects need COM for as long as they are used.
class LinkTargetTest : public ::testing::Test {
protected:
    void save(const std::string& linkPath, const std::string& target) {
        // A failed ASSERT returns from this helper only, so the test that called it carries on
        // with its next line.
        ASSERT_TRUE(platform.createShellLink(target, folderOf(target))->save(linkPath)) << linkPath;
    }
    // Keeps the trailing backslash: "C:\A\b.exe" gives "C:\A\". Without a backslash, npos + 1
    // wraps to 0 and the result is empty.
    static std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }

    setup::ComApartment apartment;
    Win32Platform platform;
    TestFolder links{"links"};
    TestFolder app{"app"};
};

TEST_F(LinkTargetTest, ALinkGivesTheTargetItWasSavedWith) {
    setup_test::writeBytes(app / "Demo.exe", "the program");
    save(links / "Ours.lnk", app / "Demo.exe");
    save(links / "Elsewhere.lnk", platform.systemFolder() + "\\notepad.exe");

    EXPECT_EQ(platform.linkTarget(links / "Ours.lnk"), app / "Demo.exe");
    EXPECT_EQ(platform.linkTarget(links / "Elsewhere.lnk"), platform.systemFolder() + "\\notepad.exe");
}

TEST_F(LinkTargetTest, ALinkWhoseTargetIsGoneStillGivesIt) {
    setup_test::writeBytes(app / "Demo.exe", "the program");
    save(links / "Broken.lnk", app / "Demo.exe");
    ASSERT_TRUE(DeleteFileA((app / "Demo.exe").c_str()));
    // Unlike the first link, this one's target never existed, so nothing about it could have been
    // looked up on disk when saving.
    save(links / "Never.lnk", "C:\\Program Files\\Never Installed\\Never.exe");

    EXPECT_EQ(platform.linkTarget(links / "Broken.lnk"), app / "Demo.exe");
    EXPECT_EQ(platform.linkTarget(links / "Never.lnk"), "C:\\Program Files\\Never Installed\\Never.exe");
}

TEST_F(LinkTargetTest, AFileThatIsNoLinkOrIsCutShortGivesNothing) {
    setup_test::writeBytes(links / "Notes.lnk", "someone's notes, not a shortcut");
    setup_test::writeBytes(links / "Empty.lnk", "");
    // Demo.exe is not created in this test; the link can be saved all the same, and only its bytes
    // matter here.
    save(links / "Whole.lnk", app / "Demo.exe");
    const std::string whole = setup_test::readBytes(links / "Whole.lnk");
    // A shell link starts with a fixed header of 76 bytes, so 40 bytes end inside it, before any
    // target.
    setup_test::writeBytes(links / "Cut.lnk", whole.substr(0, 40));

    EXPECT_EQ(platform.linkTarget(links / "Notes.lnk"), std::nullopt);
    EXPECT_EQ(platform.linkTarget(links / "Empty.lnk"), std::nullopt);
    EXPECT_EQ(platform.linkTarget(links / "Cut.lnk"), std::nullopt);
    EXPECT_EQ(platform.linkTarget(links / "Missing.lnk"), std::nullopt);
    EXPECT_EQ(platform.linkTarget(""), std::nullopt);
}

}  // namespace

// Real shortcut files through the shell's link object, read back by it and
// (after the run) by lnkinfo.
#include <gtest/gtest.h>

#include <thread>

#include "com_apartment.h"
#include "link_check.h"
#include "setup_error.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

class ShellLinkTest : public ::testing::Test {
protected:
    void expectLink(const std::string& linkPath, const std::string& target, const std::string& folderPath) {
        ASSERT_TRUE(setup_test::pathExists(linkPath)) << linkPath;
        setup_test::LinkContents contents = setup_test::readLink(linkPath);
        EXPECT_EQ(target, contents.target) << linkPath;
        EXPECT_EQ(folderPath, contents.workingFolder) << linkPath;
        setup_test::expectLinkContents(linkPath, target, folderPath);
    }

    setup::ComApartment apartment;
    Win32Platform platform;
    TestFolder folder{"links"};
};

TEST_F(ShellLinkTest, OneObjectSavesTheSameShortcutToSeveralFiles) {
    ASSERT_TRUE(apartment.initialised());
    const std::string target = "C:\\Program Files\\Demo\\Demo.exe";  // need not exist yet
    const std::string working = "C:\\Program Files\\Demo\\";
    auto link = platform.createShellLink(target, working);
    ASSERT_TRUE(link->save(folder / "Demo.lnk"));
    platform.createFolder(folder / "Group");
    ASSERT_TRUE(link->save(folder / "Group\\Demo.lnk"));
    expectLink(folder / "Demo.lnk", target, working);
    expectLink(folder / "Group\\Demo.lnk", target, working);
}

TEST_F(ShellLinkTest, SavingOverwritesAnExistingFile) {
    setup_test::writeBytes(folder / "Old.lnk", std::string(5000, 'x'));
    auto link = platform.createShellLink("C:\\App\\Setup.exe", "C:\\App\\");
    ASSERT_TRUE(link->save(folder / "Old.lnk"));
    expectLink(folder / "Old.lnk", "C:\\App\\Setup.exe", "C:\\App\\");
}

TEST_F(ShellLinkTest, ALinkPathOutsideAsciiIsConvertedFromTheAnsiCodePage) {
    const std::string target = "C:\\Program Files\\Caf\xe9\\Caf\xe9.exe";
    auto link = platform.createShellLink(target, "C:\\Program Files\\Caf\xe9\\");
    platform.createFolder(folder / "Caf\xe9");
    ASSERT_TRUE(link->save(folder / "Caf\xe9\\Caf\xe9.lnk"));
    expectLink(folder / "Caf\xe9\\Caf\xe9.lnk", target, "C:\\Program Files\\Caf\xe9\\");
}

TEST_F(ShellLinkTest, SavingIntoAMissingFolderFails) {
    auto link = platform.createShellLink("C:\\App\\App.exe", "C:\\App\\");
    EXPECT_FALSE(link->save(folder / "missing\\App.lnk"));
    EXPECT_FALSE(link->save(""));
}

TEST(ShellLinkWithoutComTest, RaisesWhenTheObjectCannotBeMade) {
    // A new thread, which has joined no apartment: the shell's object cannot
    // be created there.
    std::string message;
    std::thread([&] {
        Win32Platform platform;
        try {
            platform.createShellLink("C:\\App\\App.exe", "C:\\App\\");
        } catch (const setup::SetupError& error) {
            message = error.what();
        }
    }).join();
    EXPECT_EQ(0u, message.find("The shell's link object could not be created (error 0x")) << message;
}

}  // namespace

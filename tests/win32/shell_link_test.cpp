// Real shortcut files through the shell's link object, read back by it and
// (after the run) by lnkinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "com_apartment.h"
#include "link_check.h"
#include "setup_error.h"
#include "test_folder.h"
#include "unix_link.h"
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

// The files in the folder, by name: what a save leaves behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A link file that is a second name of another file (one only administrators
// may write, say) is replaced by name: the other name keeps its bytes.
TEST_F(ShellLinkTest, SavingOverAHardLinkReplacesTheNameAndLeavesTheOtherName) {
    setup_test::writeBytes(folder / "other.ini", "the other file");
    ASSERT_TRUE(CreateHardLinkA((folder / "Demo.lnk").c_str(), (folder / "other.ini").c_str(), nullptr));
    auto link = platform.createShellLink("C:\\App\\App.exe", "C:\\App\\");

    ASSERT_TRUE(link->save(folder / "Demo.lnk"));

    expectLink(folder / "Demo.lnk", "C:\\App\\App.exe", "C:\\App\\");
    EXPECT_EQ(setup_test::readBytes(folder / "other.ini"), "the other file");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Demo.lnk", "other.ini"}));
}

// A link file that is a symbolic link to another file (made from the Linux
// side) is never written through: the file it leads to keeps its bytes.
// Windows shows such a link as a reparse point, and it is left as it is;
// Wine 8 shows it as the plain file it leads to, and the move replaces the
// link's name with a real shortcut. Nothing of the save is left behind.
TEST_F(ShellLinkTest, ALinkFileThatIsASymbolicLinkIsNeverWrittenThrough) {
    setup_test::writeBytes(folder / "other.ini", "the other file");
    ASSERT_TRUE(setup_test::makeUnixSymlink(folder / "Demo.lnk", folder / "other.ini"));
    const bool seenAsLink = platform.isReparsePoint(folder / "Demo.lnk");
    auto link = platform.createShellLink("C:\\App\\App.exe", "C:\\App\\");

    EXPECT_EQ(link->save(folder / "Demo.lnk"), !seenAsLink);

    EXPECT_EQ(setup_test::readBytes(folder / "other.ini"), "the other file");
    if (!seenAsLink) expectLink(folder / "Demo.lnk", "C:\\App\\App.exe", "C:\\App\\");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Demo.lnk", "other.ini"}));
    if (seenAsLink) setup_test::removeUnixSymlink(folder / "Demo.lnk");
}

// A move that fails (a folder holds the link file's name) leaves the folder
// and no new file.
TEST_F(ShellLinkTest, AFailedMoveLeavesNothingOfTheSave) {
    platform.createFolder(folder / "Demo.lnk");
    auto link = platform.createShellLink("C:\\App\\App.exe", "C:\\App\\");

    EXPECT_FALSE(link->save(folder / "Demo.lnk"));

    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Demo.lnk"});
    EXPECT_TRUE(platform.folderExists(folder / "Demo.lnk"));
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

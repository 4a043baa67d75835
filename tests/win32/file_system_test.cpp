// Files, folders and the current directory on the real file system.
#include <gtest/gtest.h>

#include "setup_error.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::SetupError;
using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    Win32Platform platform;
    TestFolder folder{"fs"};
};

TEST_F(FileSystemTest, ExistenceTellsFilesFromFolders) {
    setup_test::writeBytes(folder / "file.txt", "x");
    EXPECT_TRUE(platform.fileExists(folder / "file.txt"));
    EXPECT_FALSE(platform.folderExists(folder / "file.txt"));
    EXPECT_FALSE(platform.fileExists(folder.path()));
    EXPECT_TRUE(platform.folderExists(folder.path()));
    EXPECT_FALSE(platform.fileExists(folder / "missing"));
    EXPECT_FALSE(platform.folderExists(folder / "missing"));
}

TEST_F(FileSystemTest, ForceFoldersOfAnEmptyPathRaises) {
    try {
        platform.forceFolders("");
        FAIL() << "no error";
    } catch (const SetupError& error) {
        EXPECT_STREQ("Unable to create directory", error.what());
    }
}

struct ForceCase {
    const char* path;  // "<t>" stands for the test folder, without its "\"
    bool expected;
    const char* mustExist;  // checked afterwards, "" for nothing
};

class ForceFoldersTest : public FileSystemTest, public ::testing::WithParamInterface<ForceCase> {
protected:
    std::string expand(std::string text) {
        std::string base = folder.path().substr(0, folder.path().size() - 1);
        for (std::string::size_type at; (at = text.find("<t>")) != std::string::npos;) text.replace(at, 3, base);
        return text;
    }
};

TEST_P(ForceFoldersTest, MakesEveryLevel) {
    setup_test::writeBytes(folder / "plain-file", "x");
    const ForceCase& c = GetParam();
    EXPECT_EQ(c.expected, platform.forceFolders(expand(c.path))) << c.path;
    if (*c.mustExist) {
        EXPECT_TRUE(platform.folderExists(expand(c.mustExist))) << c.mustExist;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceFoldersTest,
    ::testing::Values(
        // Shorter than three characters once one trailing "\" is dropped: taken
        // to exist, even for a drive that is not there.
        ForceCase{"C:", true, "C:\\"}, ForceCase{"C:\\", true, "C:\\"}, ForceCase{"Q:\\", true, ""},
        ForceCase{"\\", true, ""},
        ForceCase{"<t>", true, "<t>"},  // exists already
        ForceCase{"<t>\\a\\b\\c\\d", true, "<t>\\a\\b\\c\\d"},
        ForceCase{"<t>\\deep\\with trailing\\", true, "<t>\\deep\\with trailing"},
        ForceCase{"<t>/slashes/too", true, "<t>\\slashes\\too"},
        ForceCase{"<t>/slash/at the end/", true, "<t>\\slash\\at the end"},
        ForceCase{"<t>\\plain-file\\below", false, ""},  // a level is a file
        ForceCase{"<t>\\bad|name\\x", false, ""}));

// No call per level: a path of 20,000 levels fails (the 8-bit folder functions
// take 248 characters) but does not overflow the stack, and as many levels as
// those functions take are all made.
TEST_F(FileSystemTest, ForceFoldersHandlesAnyNumberOfLevels) {
    std::string deep = folder.path();
    for (int level = 0; level < 20000; ++level) deep += "d\\";
    EXPECT_FALSE(platform.forceFolders(deep));

    std::string many = folder.path() + "m";
    while (many.size() + 2 < 240) many += "\\m";
    EXPECT_TRUE(platform.forceFolders(many + "\\"));
    EXPECT_TRUE(platform.folderExists(many));
}

// A plain file or folder is no reparse point (this Wine cannot make a
// junction or symbolic link from the Windows side; the end-to-end test makes
// one from the Unix side, which Wine reports as a reparse point).
TEST_F(FileSystemTest, PlainFilesAndFoldersAreNoReparsePoints) {
    setup_test::writeBytes(folder / "file.txt", "x");
    EXPECT_FALSE(platform.isReparsePoint(folder / "file.txt"));
    EXPECT_FALSE(platform.isReparsePoint(folder.path()));
    EXPECT_FALSE(platform.isReparsePoint(folder / "missing"));
}

TEST_F(FileSystemTest, CreateFolderMakesOneLevelOnly) {
    EXPECT_TRUE(platform.createFolder(folder / "one"));
    EXPECT_FALSE(platform.createFolder(folder / "one"));  // already there
    EXPECT_FALSE(platform.createFolder(folder / "two\\three"));
    EXPECT_FALSE(platform.folderExists(folder / "two"));
}

TEST_F(FileSystemTest, CopyOverwritesAnExistingTarget) {
    setup_test::writeBytes(folder / "source", "new contents");
    setup_test::writeBytes(folder / "target", "old, and longer than the new contents");
    EXPECT_TRUE(platform.copyFile(folder / "source", folder / "target"));
    EXPECT_EQ("new contents", setup_test::readBytes(folder / "target"));
    EXPECT_EQ("new contents", setup_test::readBytes(folder / "source"));
}

TEST_F(FileSystemTest, CopyReportsAMissingSourceOrTargetFolder) {
    setup_test::writeBytes(folder / "source", "x");
    EXPECT_FALSE(platform.copyFile(folder / "missing", folder / "target"));
    EXPECT_FALSE(platform.fileExists(folder / "target"));
    EXPECT_FALSE(platform.copyFile(folder / "source", folder / "no-such-folder\\target"));
}

TEST_F(FileSystemTest, DeleteAndRemoveLeaveWhatTheyMustNotTake) {
    platform.createFolder(folder / "full");
    setup_test::writeBytes(folder / "full\\inside", "x");
    EXPECT_FALSE(platform.removeFolder(folder / "full"));  // not empty
    EXPECT_FALSE(platform.deleteFile(folder / "full"));    // a folder is no file
    EXPECT_TRUE(platform.folderExists(folder / "full"));
    EXPECT_FALSE(platform.deleteFile(folder / "missing"));

    EXPECT_TRUE(platform.deleteFile(folder / "full\\inside"));
    EXPECT_FALSE(platform.fileExists(folder / "full\\inside"));
    EXPECT_TRUE(platform.removeFolder(folder / "full"));
    EXPECT_FALSE(platform.folderExists(folder / "full"));
}

// What a copy from read-only media leaves: the copy keeps the attribute, and
// a deletion does not get past it until it is cleared. (Windows refuses an
// overwrite too; Wine run as root lets that one through, so it is not asked.)
TEST_F(FileSystemTest, ClearReadOnlyLetsACopyAndADeletionThroughAndKeepsTheOtherAttributes) {
    const std::string source = folder / "source.txt";
    const std::string target = folder / "target.txt";
    setup_test::writeBytes(source, "from the CD");
    ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(platform.copyFile(source, target));
    EXPECT_NE(0u, GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(platform.deleteFile(target));

    EXPECT_TRUE(platform.clearReadOnly(target));
    const DWORD attributes = GetFileAttributesA(target.c_str());
    EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(platform.clearReadOnly(target));  // nothing left to clear
    EXPECT_TRUE(platform.copyFile(source, target));
    EXPECT_TRUE(platform.clearReadOnly(target));
    EXPECT_TRUE(platform.deleteFile(target));

    EXPECT_FALSE(platform.clearReadOnly(target));  // gone
    EXPECT_FALSE(platform.clearReadOnly(folder.path()));
    ASSERT_TRUE(platform.clearReadOnly(source));
}

struct SamePathCase {
    const char* a;  // "<t>" stands for the test folder, without its "\"
    const char* b;
    bool same;
};

const SamePathCase kSamePathCases[] = {
    {"<t>\\Setup.exe", "<t>\\Setup.exe", true},
    {"<t>\\Setup.exe", "<t>\\SETUP.EXE", true},
    {"<t>\\Setup.exe", "<t>\\sub\\..\\.\\Setup.exe", true},
    {"<t>\\Setup.exe", "<t>/Setup.exe", true},
    {"<t>\\Setup.exe", "<t>\\Setup.exe. ", true},
    {"<t>\\Caf\xe9.txt", "<t>\\CAF\xc9.TXT", true},  // case beyond ASCII folds too
    {"<t>\\Setup.exe", "<t>\\Setup.ex", false},
    {"<t>\\Setup.exe", "<t>\\sub\\Setup.exe", false},
    {"<t>\\Setup.exe", "", false},
};

class SamePathTest : public ::testing::TestWithParam<SamePathCase> {
protected:
    Win32Platform platform;
    TestFolder folder{"same"};
};

TEST_P(SamePathTest, ComparesAsWindowsResolvesNames) {
    auto expand = [&](std::string path) {
        const std::string root = folder.path().substr(0, folder.path().size() - 1);
        const std::size_t at = path.find("<t>");
        if (at != std::string::npos) path.replace(at, 3, root);
        return path;
    };
    EXPECT_EQ(GetParam().same, platform.samePath(expand(GetParam().a), expand(GetParam().b)));
    EXPECT_EQ(GetParam().same, platform.samePath(expand(GetParam().b), expand(GetParam().a)));
}

INSTANTIATE_TEST_SUITE_P(Paths, SamePathTest, ::testing::ValuesIn(kSamePathCases));

TEST_F(FileSystemTest, SamePathResolvesARelativeNameAgainstTheCurrentDirectory) {
    const std::string before = platform.currentDirectory();
    ASSERT_TRUE(platform.setCurrentDirectory(folder.path()));
    EXPECT_TRUE(platform.samePath("Setup.ini", folder / "setup.ini"));
    platform.setCurrentDirectory(before);
}

TEST_F(FileSystemTest, CurrentDirectoryEndsWithABackslashOnlyAtADriveRoot) {
    const std::string before = platform.currentDirectory();
    ASSERT_TRUE(platform.setCurrentDirectory(folder.path()));
    EXPECT_EQ(folder.path().substr(0, folder.path().size() - 1), platform.currentDirectory());
    // Relative paths resolve against it.
    setup_test::writeBytes(folder / "here.txt", "x");
    EXPECT_TRUE(platform.fileExists("here.txt"));

    ASSERT_TRUE(platform.setCurrentDirectory("C:\\"));
    EXPECT_EQ("C:\\", platform.currentDirectory());
    EXPECT_FALSE(platform.setCurrentDirectory(folder / "missing"));
    EXPECT_EQ("C:\\", platform.currentDirectory());
    platform.setCurrentDirectory(before);
}

TEST_F(FileSystemTest, ProgramFilePathNamesTheRunningProgram) {
    const std::string path = platform.programFilePath();
    EXPECT_TRUE(platform.fileExists(path)) << path;
    EXPECT_NE(std::string::npos, path.find("win32_platform_tests.exe")) << path;
}

}  // namespace

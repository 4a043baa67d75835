// Files, folders and the current directory on the real file system.
#include <gtest/gtest.h>

#include "kernel_handle.h"
#include "setup_error.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::KernelHandle;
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
    EXPECT_EQ(c.expected, static_cast<bool>(platform.forceFolders(expand(c.path)))) << c.path;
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

// The copy is a new file with the source's bytes, last-write time and
// attributes; an existing name is never written into.
TEST_F(FileSystemTest, ACopyIsANewFileWithTheSourcesTimeAndAttributes) {
    const std::string source = folder / "source";
    setup_test::writeBytes(source, std::string(3 << 20, 'x') + "end");  // more than one buffer
    const FILETIME written{0x12345600, 0x01d00000};                   // in 2014
    {
        const KernelHandle file(CreateFileA(source.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_HIDDEN));

    setup::MadeCopy made = platform.copyToNewFile(source, folder.path(), folder / "copy.tmp");
    ASSERT_TRUE(made.result);
    ASSERT_TRUE(made.copy->moveOver(folder / "copy"));
    EXPECT_EQ(setup_test::readBytes(folder / "copy"), setup_test::readBytes(source));
    WIN32_FILE_ATTRIBUTE_DATA copied{};
    ASSERT_TRUE(GetFileAttributesExA((folder / "copy").c_str(), GetFileExInfoStandard, &copied));
    EXPECT_EQ(copied.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    EXPECT_EQ(copied.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_NE(copied.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0u);

    setup_test::writeBytes(folder / "taken", "someone's");
    made = platform.copyToNewFile(source, "", folder / "taken");
    EXPECT_EQ(made.result.errorCode(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(made.copy);
    EXPECT_EQ(setup_test::readBytes(folder / "taken"), "someone's");
}

TEST_F(FileSystemTest, ACopyReportsAMissingSourceOrFolderAndLeavesNothing) {
    setup_test::writeBytes(folder / "source", "x");
    EXPECT_EQ(platform.copyToNewFile(folder / "missing", "", folder / "copy").result.errorCode(),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(platform.copyToNewFile(folder / "source", "", folder / "no-such-folder\\copy").result);
    EXPECT_FALSE(platform.copyToNewFile(folder / "source", folder / "no-such-folder", folder / "copy").result);
    EXPECT_FALSE(platform.copyToNewFile(folder.path(), "", folder / "copy").result);  // a folder is no file
    EXPECT_FALSE(platform.fileExists(folder / "copy"));
}

// Where the file opened really lies decides, not how its name was written.
TEST_F(FileSystemTest, ACopyReadsOnlyAFileThatLiesInsideTheFolderNamed) {
    platform.createFolder(folder / "package");
    setup_test::writeBytes(folder / "package\\inside.txt", "inside");
    setup_test::writeBytes(folder / "outside.txt", "outside");
    const std::string package = folder / "package\\";

    EXPECT_TRUE(platform.copyToNewFile(package + "inside.txt", package, folder / "a").result);
    std::string upper = package;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(platform.copyToNewFile(package + "inside.txt", upper, folder / "b").result);
    const setup::FileResult outside = platform.copyToNewFile(package + "..\\outside.txt", package, folder / "c").result;
    EXPECT_FALSE(outside);
    EXPECT_EQ(outside.errorCode(), setup::kNoErrorCode);
    EXPECT_FALSE(platform.fileExists(folder / "c"));
}

// A package file that is a second name of a file only administrators may
// read lies inside the package by every name: only the count of its names
// shows it. Under Wine, CreateHardLink makes a hard link on the Unix side.
TEST_F(FileSystemTest, ACopyRefusesASourceWithMoreThanOneName) {
    platform.createFolder(folder / "package");
    setup_test::writeBytes(folder / "secret", "administrators only");
    const std::string linked = folder / "package\\Demo.dll";
    ASSERT_TRUE(CreateHardLinkA(linked.c_str(), (folder / "secret").c_str(), nullptr));

    for (const std::string& within : {folder / "package\\", std::string()}) {
        const setup::FileResult copied = platform.copyToNewFile(linked, within, folder / "copy").result;
        EXPECT_FALSE(copied) << within;
        EXPECT_EQ(copied.refusal(), setup::Refusal::SeveralNames) << within;
        EXPECT_FALSE(platform.fileExists(folder / "copy")) << within;
    }
    // With its other name gone it is a file of its own again.
    ASSERT_TRUE(DeleteFileA((folder / "secret").c_str()));
    EXPECT_TRUE(platform.copyToNewFile(linked, folder / "package\\", folder / "copy").result);
}

// The target's name goes to the moved copy; the old file keeps its bytes
// under its other name. A copy moves once.
TEST_F(FileSystemTest, AMoveGivesTheNameToTheCopyAndLeavesAHardLinksOtherName) {
    setup_test::writeBytes(folder / "other", "the other file");
    ASSERT_TRUE(CreateHardLinkA((folder / "target").c_str(), (folder / "other").c_str(), nullptr));
    setup_test::writeBytes(folder / "source", "new contents");
    const setup::MadeCopy made = platform.copyToNewFile(folder / "source", "", folder / "new");
    ASSERT_TRUE(made.result);

    EXPECT_TRUE(made.copy->moveOver(folder / "target"));
    EXPECT_EQ(setup_test::readBytes(folder / "target"), "new contents");
    EXPECT_EQ(setup_test::readBytes(folder / "other"), "the other file");
    EXPECT_FALSE(platform.fileExists(folder / "new"));
    EXPECT_EQ(made.copy->moveOver(folder / "other").errorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(setup_test::readBytes(folder / "other"), "the other file");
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

// What a copy from read-only media leaves: the copy is writable and keeps the
// other attributes; an earlier copy that kept the attribute refuses to be
// deleted until it is cleared. (Windows refuses a replacement too; Wine run
// as root lets that one through, so it is not asked.)
TEST_F(FileSystemTest, FolderHoldsOnlyTheNamedFilesAndNoSubFolder) {
    const std::string inside = folder / "inside";
    ASSERT_TRUE(platform.createFolder(inside));
    const std::vector<std::string> own = {"Setup.exe", "Setup.ini"};
    EXPECT_TRUE(platform.folderHoldsOnly(inside, {}));
    setup_test::writeBytes(inside + "\\SETUP.EXE", "x");
    EXPECT_TRUE(platform.folderHoldsOnly(inside, own));  // names compare as Windows compares them
    EXPECT_FALSE(platform.folderHoldsOnly(inside, {}));
    ASSERT_TRUE(platform.createFolder(inside + "\\Setup.ini"));  // a folder of a named file's name
    EXPECT_FALSE(platform.folderHoldsOnly(inside, own));
    ASSERT_TRUE(platform.removeFolder(inside + "\\Setup.ini"));
    setup_test::writeBytes(inside + "\\notes.txt", "x");
    EXPECT_FALSE(platform.folderHoldsOnly(inside + "\\", own));
    EXPECT_FALSE(platform.folderHoldsOnly(folder / "missing", own));
}

TEST_F(FileSystemTest, ACopyIsNeverReadOnlyAndClearReadOnlyLetsADeletionThrough) {
    const std::string source = folder / "source.txt";
    const std::string target = folder / "target.txt";
    setup_test::writeBytes(source, "from the CD");
    ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    setup::MadeCopy made = platform.copyToNewFile(source, "", target + ".tmp");
    ASSERT_TRUE(made.result);
    ASSERT_TRUE(made.copy->moveOver(target));
    EXPECT_EQ(GetFileAttributesA(target.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));

    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(platform.deleteFile(target));
    EXPECT_TRUE(platform.clearReadOnly(target));
    const DWORD attributes = GetFileAttributesA(target.c_str());
    EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(platform.clearReadOnly(target));  // nothing left to clear
    EXPECT_TRUE(platform.deleteFile(target));

    EXPECT_FALSE(platform.clearReadOnly(target));  // gone
    EXPECT_FALSE(platform.clearReadOnly(folder.path()));
    ASSERT_TRUE(platform.clearReadOnly(source));
}

// A copy's data reaches the disk while the caller goes on; until it has moved
// nobody else may open it, and a copy that goes without having moved is
// removed: one still on its way to the disk, and one whose move failed.
TEST_F(FileSystemTest, APartialCopyIsOpenToNobodyUntilItMovesAndIsRemovedWhenItNeverMoves) {
    setup_test::writeBytes(folder / "source", std::string(1 << 20, 'x'));
    setup::MadeCopy made = platform.copyToNewFile(folder / "source", "", folder / "copy");
    ASSERT_TRUE(made.result);
    const KernelHandle meanwhile(CreateFileA((folder / "copy").c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(meanwhile.valid());
    EXPECT_FALSE(platform.deleteFile(folder / "copy"));
    made.copy.reset();
    EXPECT_FALSE(platform.fileExists(folder / "copy"));

    ASSERT_TRUE(platform.createFolder(folder / "sub"));
    made = platform.copyToNewFile(folder / "source", "", folder / "copy");
    ASSERT_TRUE(made.result);
    EXPECT_FALSE(made.copy->moveOver(folder / "sub"));  // a folder is no file
    EXPECT_TRUE(platform.folderExists(folder / "sub"));
    EXPECT_EQ(setup_test::readBytes(folder / "copy"), setup_test::readBytes(folder / "source"));  // closed now
    made.copy.reset();
    EXPECT_FALSE(platform.fileExists(folder / "copy"));
}

// The hash is of the copy's own bytes, read back once they are written (in
// steps of 1 MiB, so the largest case takes several): the digests of known
// inputs, whatever the source holds once the copy is made.
TEST_F(FileSystemTest, ACopysHashIsOfTheBytesItHolds) {
    const struct {
        const char* name;
        std::string bytes;
        const char* sha256;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"three MiB and 7", std::string(3 * (1 << 20) + 7, 'x'),
         "2d4e7639119cfc09b3615864bd82ef299c4d26e3524a23a31fc37185216617f1"},
    };
    for (const auto& c : cases) {
        setup_test::writeBytes(folder / "source", c.bytes);
        setup::MadeCopy made = platform.copyToNewFile(folder / "source", "", folder / "copy");
        ASSERT_TRUE(made.result) << c.name;
        setup_test::writeBytes(folder / "source", "changed once the copy was made");
        EXPECT_EQ(made.copy->sha256(), c.sha256) << c.name;
        ASSERT_TRUE(made.copy->moveOver(folder / "target")) << c.name;
        EXPECT_EQ(setup_test::readBytes(folder / "target"), c.bytes) << c.name;
    }
}

// The attribute is the file's: cleared through one name, it would be gone
// from the other too.
TEST_F(FileSystemTest, ClearReadOnlyLeavesAFileWithAnotherName) {
    setup_test::writeBytes(folder / "other", "x");
    ASSERT_TRUE(CreateHardLinkA((folder / "link").c_str(), (folder / "other").c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesA((folder / "other").c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_FALSE(platform.clearReadOnly(folder / "link"));
    EXPECT_NE(0u, GetFileAttributesA((folder / "other").c_str()) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesA((folder / "other").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(platform.clearReadOnly(folder / "link"));  // not read-only: nothing to change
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

namespace {

// Failures carry Windows' code, and the system's own words for it come back
// as one line, ready to follow a file name.
TEST_F(FileSystemTest, FailuresCarryTheCodeThatWindowsGave) {
    const std::string missing = folder / "missing.txt";
    EXPECT_EQ(platform.copyToNewFile(missing, "", folder / "copy.txt").result.errorCode(),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(platform.deleteFile(missing).errorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(platform.removeFolder(folder / "none").errorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(platform.createFolder(folder / "made"));
    EXPECT_EQ(platform.createFolder(folder / "made").errorCode(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(platform.createFolder(folder / "none\\deeper").errorCode(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileSystemTest, ErrorTextIsTheSystemsLineWithoutItsLineBreak) {
    for (const DWORD code : {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED, ERROR_DISK_FULL}) {
        const std::string text = platform.errorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ') << text;
    }
    EXPECT_NE(platform.errorText(ERROR_SHARING_VIOLATION), platform.errorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(platform.errorText(0x2000FFFF), "");  // a code the system has no text for
}

}  // namespace

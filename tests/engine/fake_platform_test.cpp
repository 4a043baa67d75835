// The fake stands in for Windows in every engine test, so its path rules are
// tested here: a fault in them would hide faults in the engine.
#include "fake_platform.h"

#include <gtest/gtest.h>

#include "setup_error.h"

namespace setup {
namespace {

TEST(FakePlatformPaths, NamesAreCaseInsensitiveAndSeparatorsEither) {
    FakePlatform fs;
    fs.addFile("C:\\Program Files\\Demo\\Demo.exe", "x");
    EXPECT_TRUE(fs.fileExists("c:\\PROGRAM FILES\\demo\\demo.EXE"));
    EXPECT_TRUE(fs.fileExists("C:/Program Files/Demo/Demo.exe"));
    // The folder "sub" does not exist: "." and ".." are resolved in the text of the path, without
    // looking at the folders in between.
    EXPECT_TRUE(fs.fileExists("C:\\Program Files\\Demo\\.\\sub\\..\\Demo.exe"));
    EXPECT_TRUE(fs.fileExists("C:\\Program Files\\Demo\\Demo.exe. "));  // Windows drops these
    // A path is either a file or a folder, and each question says no to the other kind.
    EXPECT_FALSE(fs.fileExists("C:\\Program Files\\Demo"));
    EXPECT_TRUE(fs.folderExists("C:\\Program Files\\Demo\\"));
    EXPECT_FALSE(fs.folderExists("C:\\Program Files\\Demo\\Demo.exe"));
    EXPECT_TRUE(fs.folderExists("C:\\"));
    EXPECT_TRUE(fs.folderExists("c:"));
    EXPECT_FALSE(fs.folderExists("D:\\"));
    EXPECT_FALSE(fs.fileExists(""));
}

TEST(FakePlatformPaths, RelativePathsResolveAgainstTheCurrentDirectory) {
    FakePlatform fs;
    fs.setCurrentDirectoryForTest("C:\\Setup");
    fs.addFile("Setup.ini", "x");
    EXPECT_TRUE(fs.fileExists("C:\\Setup\\Setup.ini"));
    EXPECT_TRUE(fs.fileExists("\\Setup\\Setup.ini"));
    // A drive without a backslash is relative to the current directory, so this means
    // C:\Setup\Setup.ini and not a file in the root.
    EXPECT_TRUE(fs.fileExists("C:Setup.ini"));
    EXPECT_TRUE(fs.fileExists("..\\Setup\\Setup.ini"));
    EXPECT_EQ(fs.currentDirectory(), "C:\\Setup");
    EXPECT_TRUE(fs.setCurrentDirectory("C:\\"));
    EXPECT_EQ(fs.currentDirectory(), "C:\\");
    // A change to a folder that does not exist fails and leaves the current directory as it was.
    EXPECT_FALSE(fs.setCurrentDirectory("C:\\Missing"));
    EXPECT_EQ(fs.currentDirectory(), "C:\\");
}

TEST(FakePlatformFolders, ForceFoldersFollowsTheWindowsRules) {
    FakePlatform fs;
    // An empty path raises an error, while a path that cannot be made, as further down, just
    // returns false.
    EXPECT_THROW(fs.forceFolders(""), SetupError);
    EXPECT_TRUE(fs.forceFolders("C:"));
    EXPECT_TRUE(fs.forceFolders("Q:\\"));  // too short to be anything but a root
    EXPECT_TRUE(fs.forceFolders("C:\\a\\b\\c\\"));
    EXPECT_TRUE(fs.folderExists("C:\\a\\b"));
    fs.addFile("C:\\file", "");
    // A file stands where a folder would be needed, so nothing can be made below it.
    EXPECT_FALSE(fs.forceFolders("C:\\file\\sub"));
    EXPECT_FALSE(fs.forceFolders("D:\\x"));  // no such drive
}

// Thousands of levels, each made in turn from the deepest one that exists.
TEST(FakePlatformFolders, ForceFoldersMakesThousandsOfLevels) {
    FakePlatform fs;
    std::string deep = "C:\\top";
    for (int level = 0; level < 2000; ++level) deep += "\\d";
    ASSERT_TRUE(fs.forceFolders(deep + "\\"));
    EXPECT_TRUE(fs.hasFolder(deep));
    // One call for "top" and one for each of the 2000 levels below it; the trailing backslash adds
    // none.
    EXPECT_EQ(fs.callsStartingWith("mkdir").size(), 2001u);
    fs.clearCalls();
    EXPECT_TRUE(fs.forceFolders(deep + "\\e"));
    // Levels that already exist are not made again, so only the new last one is recorded.
    EXPECT_EQ(fs.calls(), std::vector<std::string>{"mkdir " + deep + "\\e"});
}

TEST(FakePlatformFolders, ReportsTheLinksItWasGiven) {
    FakePlatform fs;
    // The link counts as an existing folder, but the mark belongs to the link alone: neither its
    // parent nor a path below it is reported. Code that wants to notice a link on the way has to
    // ask for each level.
    fs.addFolderLink("C:\\App\\sub");
    EXPECT_TRUE(fs.isReparsePoint("c:\\app\\SUB"));
    EXPECT_TRUE(fs.folderExists("C:\\App\\sub"));
    EXPECT_FALSE(fs.isReparsePoint("C:\\App"));
    EXPECT_FALSE(fs.isReparsePoint("C:\\App\\sub\\x"));
}

TEST(FakePlatformFolders, RemovesOnlyEmptyFoldersThatNoOneIsIn) {
    FakePlatform fs;
    fs.addFile("C:\\App\\a.txt", "");
    EXPECT_FALSE(fs.removeFolder("C:\\App"));
    fs.deleteFile("C:\\App\\a.txt");
    fs.setCurrentDirectoryForTest("C:\\App");
    // The folder is empty by now; being the current directory is what keeps it. The same removal
    // works once the current directory has moved to the root.
    EXPECT_FALSE(fs.removeFolder("C:\\App"));
    fs.setCurrentDirectory("C:\\");
    EXPECT_TRUE(fs.removeFolder("C:\\App\\"));
    EXPECT_FALSE(fs.folderExists("C:\\App"));
    EXPECT_FALSE(fs.removeFolder("C:\\"));
}

TEST(FakePlatformFiles, ACopyIsANewFileThatMovesOverTheTargetOnceOrIsRemoved) {
    FakePlatform fs;
    fs.addFile("C:\\src\\a.txt", "new");
    fs.addFile("C:\\dst\\a.txt", "old");
    // The arguments are the source, the folder it must lie in, and the new file. An empty folder
    // leaves the source unconfined. An existing target is an error and is not replaced, which is
    // why replacing takes two steps: copy to a new name, then moveOver.
    EXPECT_EQ(fs.copyToNewFile("C:\\src\\a.txt", "", "C:\\dst\\a.txt").result.errorCode(), kFileExists);
    EXPECT_FALSE(fs.copyToNewFile("C:\\src\\missing.txt", "", "C:\\dst\\b.txt").copy);
    // A missing target folder is not made on the way; the copy fails.
    EXPECT_FALSE(fs.copyToNewFile("C:\\src\\a.txt", "", "C:\\dst\\sub\\a.txt").result);
    MadeCopy made = fs.copyToNewFile("C:\\src\\a.txt", "C:\\src\\", "C:\\dst\\a.tmp");
    ASSERT_TRUE(made.result);
    EXPECT_TRUE(made.copy->moveOver("C:\\dst\\a.txt"));
    EXPECT_FALSE(made.copy->moveOver("C:\\dst\\b.txt"));  // moved once
    // The copy removes its file when it is destroyed, but after a move there is nothing left under
    // the temporary name, and the target must survive this.
    made.copy.reset();
    EXPECT_EQ(fs.fileContent("C:\\dst\\a.txt"), "new");
    EXPECT_FALSE(fs.hasFile("C:\\dst\\a.tmp"));

    // Never moved: gone when the copy goes, unless its process ended first.
    fs.lockFile("C:\\dst\\a.txt");
    made = fs.copyToNewFile("C:\\src\\a.txt", "", "C:\\dst\\a.tmp");
    EXPECT_TRUE(fs.hasFile("C:\\dst\\a.tmp"));
    // A locked target can be neither moved over nor deleted, so the temporary file is still there
    // for the reset to remove.
    EXPECT_FALSE(made.copy->moveOver("C:\\dst\\a.txt"));
    EXPECT_FALSE(fs.deleteFile("C:\\dst\\a.txt"));
    made.copy.reset();
    EXPECT_FALSE(fs.hasFile("C:\\dst\\a.tmp"));
    made = fs.copyToNewFile("C:\\src\\a.txt", "", "C:\\dst\\a.tmp");
    // Stands for a process that ends before it can clean up: destroying the copy afterwards leaves
    // the temporary file behind.
    fs.endProcess();
    made.copy.reset();
    EXPECT_TRUE(fs.hasFile("C:\\dst\\a.tmp"));
}

TEST(FakePlatformFiles, ASourceOutsideItsFolderOrThroughALinkIsNotRead) {
    FakePlatform fs;
    fs.addFile("C:\\pkg\\a.txt");
    fs.addFolderLink("C:\\pkg\\linked");
    fs.addFile("C:\\pkg\\linked\\b.txt");
    fs.addFile("C:\\other\\c.txt");
    // The path lies under C:\pkg by its text, but a link on the way could lead elsewhere, so it is
    // refused.
    EXPECT_FALSE(fs.copyToNewFile("C:\\pkg\\linked\\b.txt", "C:\\pkg\\", "C:\\b.tmp").result);
    // Compared after ".." is resolved: this is C:\other\c.txt, though the text begins with the
    // folder.
    EXPECT_FALSE(fs.copyToNewFile("C:\\pkg\\..\\other\\c.txt", "C:\\pkg\\", "C:\\c.tmp").result);
    EXPECT_TRUE(fs.copyToNewFile("C:\\pkg\\a.txt", "C:\\pkg", "C:\\a.tmp").result);
}

TEST(FakePlatformFiles, HardLinksShareDataAndAttributesUntilOneNameIsReplaced) {
    FakePlatform fs;
    fs.addFile("C:\\outside\\hosts", "outside");
    fs.addHardLink("C:\\app\\a.txt", "C:\\outside\\hosts");
    // Adding a file under an existing name writes into its data, and so the other name of the same
    // file changes too.
    fs.addFile("C:\\app\\a.txt", "written into");
    EXPECT_EQ(fs.fileContent("C:\\outside\\hosts"), "written into");
    fs.setReadOnly("C:\\app\\a.txt");
    EXPECT_TRUE(fs.isReadOnly("C:\\outside\\hosts"));
    EXPECT_FALSE(fs.clearReadOnly("C:\\app\\a.txt"));  // would change the other name
    // Sets the attribute directly, without the check for several names that clearReadOnly makes.
    fs.setReadOnly("C:\\app\\a.txt", false);
    fs.addFile("C:\\src\\new", "replaced");
    // The move puts a new file in place of this one name. The old data stays whole under the other
    // name, unlike the write above.
    EXPECT_TRUE(fs.copyToNewFile("C:\\src\\new", "", "C:\\app\\new.tmp").copy->moveOver("C:\\app\\a.txt"));
    EXPECT_EQ(fs.fileContent("C:\\app\\a.txt"), "replaced");
    EXPECT_EQ(fs.fileContent("C:\\outside\\hosts"), "written into");
}

TEST(FakePlatformFiles, WritesLinesWithCrLfAndCanRefuseAnExistingFile) {
    FakePlatform fs;
    fs.writeTextFile("C:\\x.bat", {"a", "b"}, false);
    EXPECT_EQ(fs.fileContent("C:\\x.bat"), "a\r\nb\r\n");
    // The last argument refuses an existing file; the error has to come before anything is
    // written, as the unchanged content shows.
    EXPECT_THROW(fs.writeTextFile("C:\\x.bat", {"c"}, true), SetupError);
    EXPECT_EQ(fs.fileContent("C:\\x.bat"), "a\r\nb\r\n");
    EXPECT_THROW(fs.writeTextFile("C:\\missing\\x.bat", {"c"}, false), SetupError);
}

TEST(FakePlatformRegistry, StringsReadAndOtherTypesRaise) {
    FakePlatform fs;
    // The trailing blank must come back as stored, since the reader does not trim.
    fs.setRegistryValue("Software\\K", "Sub", "Text", "C:\\x ");
    fs.setRegistryValue("Software\\K", "Sub", "Expand", "%USERPROFILE%\\x", RegistryType::ExpandString);
    fs.setRegistryValue("Software\\K", "Sub", "Number", "1", RegistryType::Dword);
    EXPECT_EQ(fs.readRegistryString("software\\k", "sub", "text"), "C:\\x ");
    // The variable in an expandable string is returned as text, not replaced by its value.
    EXPECT_EQ(fs.readRegistryString("Software\\K", "Sub", "Expand"), "%USERPROFILE%\\x");
    // A missing value and a missing key both read as an empty string, so a caller cannot tell them
    // apart from a value that is empty.
    EXPECT_EQ(fs.readRegistryString("Software\\K", "Sub", "Missing"), "");
    EXPECT_EQ(fs.readRegistryString("Software\\K", "Other", "Text"), "");
    try {
        fs.readRegistryString("Software\\K", "Sub", "Number");
        // Reached only if the read did not raise; without it, a wrong type read in silence would
        // pass the test.
        FAIL();
    } catch (const SetupError& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Number'");
    }
}

}  // namespace
}  // namespace setup

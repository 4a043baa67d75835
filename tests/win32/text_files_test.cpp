// Text files on the real file system: the line rules, sharing, exact bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include "kernel_handle.h"
#include "line_splitter.h"
#include "setup_error.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::KernelHandle;
using setup::SetupError;
using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

// Google Test builds a new fixture object for each test, so no test sees another's platform or
// folder object. Errors are compared by their text, through errorOf.
class TextFilesTest : public ::testing::Test {
protected:
    // Catches SetupError only; another exception type passes through and fails the test. The
    // fallback text makes a missing error show up as a readable mismatch.
    std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const SetupError& error) {
            return error.what();
        }
        return "(no error)";
    }

    Win32Platform platform;
    TestFolder folder{"text"};
};

TEST_F(TextFilesTest, ReadsEveryLineRule) {
    // More than one read buffer: the line keeps its first 32,767 characters
    // and the next line is still the next one.
    const std::string longLine(200 * 1024, 'L');
    setup_test::writeBytes(folder / "manifest.ini",
                           "lf\ncrlf\r\nlone\rcr\n\x1a\nctrl\x1az\r\n\r\n" + longLine + "\r\nlast");
    auto lines = platform.openTextFile(folder / "manifest.ini");
    EXPECT_EQ("lf", lines->nextLine());
    EXPECT_EQ("crlf", lines->nextLine());
    // A carriage return without a line feed after it is dropped and does not end the line:
    // "lone\rcr" is read as "lonecr".
    EXPECT_EQ("lonecr", lines->nextLine());
    // Byte 0x1A is ordinary text, alone or inside a line; it does not end the file.
    EXPECT_EQ("\x1a", lines->nextLine());
    EXPECT_EQ("ctrl\x1az", lines->nextLine());
    EXPECT_EQ("", lines->nextLine());
    // Of the 204,800 characters, 32,767 are kept and the other 172,033 skipped. If they were left
    // unread, the next call would return more of them instead of "last".
    EXPECT_EQ(longLine.substr(0, setup::kLongestKeptLine), lines->nextLine());
    EXPECT_EQ("last", lines->nextLine());
    EXPECT_TRUE(lines->atEnd());
    // Reading past the end gives "" and raises nothing, so only atEnd tells the end from an empty
    // line.
    EXPECT_EQ("", lines->nextLine());
    EXPECT_EQ("", lines->nextLine());
}

TEST_F(TextFilesTest, AnEmptyFileGivesEmptyLines) {
    setup_test::writeBytes(folder / "empty", "");
    auto lines = platform.openTextFile(folder / "empty");
    EXPECT_EQ("", lines->nextLine());
    EXPECT_TRUE(lines->atEnd());
}

TEST_F(TextFilesTest, AFileBeingWrittenGivesTheSharingViolation) {
    setup_test::writeBytes(folder / "busy.ini", "line\r\n");
    // Another program writing it, and sharing it for reading and writing.
    KernelHandle writer(CreateFileA((folder / "busy.ini").c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.valid());
    // The writer's share mode allows readers, so the refusal comes from openTextFile's own: it
    // does not share writing, which conflicts with the access the writer already holds.
    EXPECT_EQ("I/O error 32", errorOf([&] { platform.openTextFile(folder / "busy.ini"); }));
    writer.close();
    EXPECT_EQ("line", platform.openTextFile(folder / "busy.ini")->nextLine());
}

TEST_F(TextFilesTest, AnotherReaderDoesNotStopReading) {
    setup_test::writeBytes(folder / "shared.ini", "line\r\n");
    // This handle shares reading only, so the open below would fail with error 32 if it asked for
    // write access.
    KernelHandle reader(CreateFileA((folder / "shared.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ("line", platform.openTextFile(folder / "shared.ini")->nextLine());
}

TEST_F(TextFilesTest, OpenFailuresCarryTheSystemErrorCode) {
    // Windows tells a missing file (2) from a missing folder on the way to it (3).
    EXPECT_EQ("I/O error 2", errorOf([&] { platform.openTextFile(folder / "missing.ini"); }));
    EXPECT_EQ("I/O error 3", errorOf([&] { platform.openTextFile(folder / "no-folder\\x.ini"); }));
    // A folder cannot be opened as a file.
    EXPECT_EQ("File access denied", errorOf([&] { platform.openTextFile(folder.path()); }));
}

TEST_F(TextFilesTest, WritesLinesEndedByCrLfExactly) {
    setup_test::writeBytes(folder / "out.bat", "an older and much longer content that must go\r\n");
    // The new content is shorter than the old, so a write without truncation would leave a tail.
    // The byte 0x82 must arrive unconverted.
    platform.writeTextFile(folder / "out.bat", {":try", "", "Erase \"C:\\a\\b.exe\"", "\x82"}, false);
    EXPECT_EQ(":try\r\n\r\nErase \"C:\\a\\b.exe\"\r\n\x82\r\n", setup_test::readBytes(folder / "out.bat"));

    platform.writeTextFile(folder / "none.txt", {}, false);
    EXPECT_EQ("", setup_test::readBytes(folder / "none.txt"));
}

TEST_F(TextFilesTest, CreateNewRefusesAnExistingFile) {
    setup_test::writeBytes(folder / "there.bat", "someone else's");
    // With true as the last argument an existing file is an error, 80 (ERROR_FILE_EXISTS); with
    // false it is replaced.
    EXPECT_EQ("I/O error 80", errorOf([&] { platform.writeTextFile(folder / "there.bat", {"x"}, true); }));
    // The refusal must come before anything is truncated.
    EXPECT_EQ("someone else's", setup_test::readBytes(folder / "there.bat"));

    platform.writeTextFile(folder / "fresh.bat", {"x"}, true);
    EXPECT_EQ("x\r\n", setup_test::readBytes(folder / "fresh.bat"));
}

TEST_F(TextFilesTest, WriteFailuresRaiseAndLeaveNoHandleOpen) {
    EXPECT_EQ("I/O error 3", errorOf([&] { platform.writeTextFile(folder / "no-folder\\x.bat", {"x"}, false); }));

    setup_test::writeBytes(folder / "locked.bat", "old");
    {
        KernelHandle holder(CreateFileA((folder / "locked.bat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder.valid());
        // The holder does not share writing, so opening for write fails until the block ends and
        // closes it.
        EXPECT_EQ("I/O error 32", errorOf([&] { platform.writeTextFile(folder / "locked.bat", {"x"}, false); }));
    }
    // The written file is closed afterwards: it can be deleted at once.
    platform.writeTextFile(folder / "closed.bat", {"x"}, false);
    EXPECT_TRUE(platform.deleteFile(folder / "closed.bat"));
}

}  // namespace

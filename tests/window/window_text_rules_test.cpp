#include "window_text_rules.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

TEST(ErrorBoxText, AFullStopFollowsOnlyACharacterAboveTheFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"I/O error 32", "I/O error 32."},
        {"Program is not installed !", "Program is not installed !"},
        {"Ends in a space ", "Ends in a space "},
        {"Already ends.", "Already ends."},
        {"Ends in a quote'", "Ends in a quote'"},  // code 39 lies below "."
        {"Invalid data type for 'Desktop'", "Invalid data type for 'Desktop'"},
        {"Ends in a slash/", "Ends in a slash/."},
        {"Caf\xe9", "Caf\xe9."},  // a letter of the ANSI code page, not a negative char
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(errorBoxText(c.message), c.shown) << c.message;
}

TEST(ProgramStem, DropsTheFolderAndTheExtension) {
    const struct {
        const char* path;
        const char* stem;
    } cases[] = {
        {"C:\\Program Files\\Demo\\Setup.exe", "Setup"},
        {"C:\\Apps\\SETUP.EXE", "SETUP"},
        {"C:\\v1.2\\Setup", "Setup"},
        {"D:Setup.exe", "Setup"},
        {"\\\\server\\share\\my.setup.exe", "my.setup"},
        {"Setup.exe", "Setup"},
    };
    for (const auto& c : cases) EXPECT_EQ(programStem(c.path), c.stem) << c.path;
}

TEST(ProgramStem, KeepsADoubleByteCharacterWhoseSecondByteIsABackslash) {
    // In Shift-JIS (932) "\x95\x5C" is one character whose second byte is
    // the code of "\"; "\x83\x5C" is another.
    const struct {
        const char* path;
        const char* stem;
    } cases[] = {
        {"C:\\Setup\x95\x5C.exe", "Setup\x95\x5C"},
        {"C:\\\x83\x5C\x95\x5C\\Setup\x95\x5C.exe", "Setup\x95\x5C"},
        {"C:\\\x83\x5C\\Setup.exe", "Setup"},
        {"\x95\x5C.exe", "\x95\x5C"},
    };
    for (const auto& c : cases) EXPECT_EQ(programStem(c.path, codePage932()), c.stem) << c.path;
    // The same bytes in 1252 are two characters, the second a separator.
    EXPECT_EQ(programStem("C:\\Setup\x95\x5C.exe", codePage1252()), "");
}

TEST(ClampProgress, KeepsTheBarWithinItsRange) {
    EXPECT_EQ(clampProgress(-5), 0);
    EXPECT_EQ(clampProgress(0), 0);
    EXPECT_EQ(clampProgress(99), 99);
    EXPECT_EQ(clampProgress(133), 100);
    EXPECT_EQ(clampProgress(INT32_MIN), 0);
}

}  // namespace
}  // namespace setup

// ANSI (1252 under Wine) to the batch files' OEM code page (437 under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include "ansi_code_page.h"
#include "setup_error.h"
#include "win32_ansi_code_page.h"
#include "win32_platform.h"

using setup::SetupError;
using setup::Win32Platform;

namespace {

TEST(CodePageTest, TheTestRunsWithTheExpectedCodePages) {
    ASSERT_EQ(1252u, GetACP());
    ASSERT_EQ(437u, GetOEMCP());
}

struct Conversion {
    const char* ansi;
    const char* oem;
};

class BatchCodePageTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(BatchCodePageTest, Converts) {
    Win32Platform platform;
    EXPECT_EQ(GetParam().oem, platform.toBatchCodePage(GetParam().ansi));
}

INSTANTIATE_TEST_SUITE_P(Table, BatchCodePageTest,
                         ::testing::Values(Conversion{"", ""},
                                           Conversion{"C:\\Program Files\\Demo 100%\\Setup.exe",
                                                      "C:\\Program Files\\Demo 100%\\Setup.exe"},
                                           Conversion{"\xe9", "\x82"},                // é
                                           Conversion{"C:\\Caf\xe9\\\xfc", "C:\\Caf\x82\\\x81"},  // é, ü
                                           Conversion{"\xff", "\x98"}));              // ÿ

class UnrepresentableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnrepresentableTest, Raises) {
    Win32Platform platform;
    const std::string text = std::string("C:\\Program Files\\") + GetParam();
    try {
        std::string converted = platform.toBatchCodePage(text);
        FAIL() << "converted to " << converted;
    } catch (const SetupError& error) {
        EXPECT_EQ("'" + text + "' cannot be written in the code page of batch files", error.what());
    }
}

// The euro sign has no place in 437; "Š" and "ž" would be changed to a
// look-alike "S" and "z" if a best fit were allowed.
INSTANTIATE_TEST_SUITE_P(Table, UnrepresentableTest, ::testing::Values("\x80", "\x8a", "a\x9e"));

struct KnownCodePage {
    UINT number;
    const setup::AnsiCodePage& table;
};

class AnsiCodePageTest : public ::testing::TestWithParam<KnownCodePage> {};

// The tables the native tests and setupcheck use say what Windows says, byte
// for byte; CP_ACP is 1252 here.
TEST_P(AnsiCodePageTest, TheTableAgreesWithWindows) {
    const setup::Win32AnsiCodePage windows(GetParam().number);
    for (unsigned byte = 0; byte < 256; ++byte)
        EXPECT_EQ(windows.isLeadByte(static_cast<unsigned char>(byte)),
                  GetParam().table.isLeadByte(static_cast<unsigned char>(byte)))
            << "byte " << byte;
    for (int digit = 1; digit <= 3; ++digit)
        EXPECT_EQ(windows.superscriptDigit(digit), GetParam().table.superscriptDigit(digit)) << "superscript " << digit;
}

INSTANTIATE_TEST_SUITE_P(Table, AnsiCodePageTest,
                         ::testing::Values(KnownCodePage{1252, setup::codePage1252()},
                                           KnownCodePage{932, setup::codePage932()},
                                           KnownCodePage{CP_UTF8, setup::codePage65001()},
                                           KnownCodePage{CP_ACP, setup::codePage1252()}));

}  // namespace

/*
 * Pins down how text becomes numbers and how numbers and bytes become text. textToInteger runs
 * through a table in which a row expects either a number or a SetupError that quotes the input.
 * The other tests call isBlank, lowerHex, decimalDigits and upperHexDigits directly on edge
 * values. The tests share no state, so their order does not matter.
 */
#include "text_rules.h"

#include <gtest/gtest.h>

#include "setup_error.h"

namespace setup {
namespace {

// When valid is false the call has to throw and value is not looked at; such rows carry 0 there.
struct IntegerCase {
    const char* text;
    bool valid;
    std::int32_t value;
};

// googletest finds this overload through the argument's namespace and prints a row with it; the
// quotes make leading and trailing spaces visible.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << "'" << c.text << "'"; }

class TextToIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(TextToIntegerTest, ConvertsOrRaisesTheConversionError) {
    const IntegerCase& c = GetParam();
    if (c.valid) {
        EXPECT_EQ(textToInteger(c.text), c.value);
    } else {
        // The message has to quote the text unchanged, spaces included: "3 " gives "'3 ' is not a
        // valid integer value". FAIL leaves the test body at once, so a text that is wrongly
        // accepted cannot pass.
        try {
            textToInteger(c.text);
            FAIL() << "accepted '" << c.text << "'";
        } catch (const SetupError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// Leading spaces are skipped, but a trailing space or a leading tab is refused, and so is a sign
// before a hex prefix. Decimal values must fit a signed 32-bit integer, while hex may fill all 32
// bits and is read as two's complement: $FFFFFFFF is -1 and $80000000 is INT32_MIN. $123456789
// needs more than 32 bits and is refused.
INSTANTIATE_TEST_SUITE_P(Table, TextToIntegerTest,
                         ::testing::Values(IntegerCase{"3", true, 3}, IntegerCase{"007", true, 7},
                                           IntegerCase{"   42", true, 42}, IntegerCase{"+5", true, 5},
                                           IntegerCase{"-12", true, -12}, IntegerCase{"0", true, 0},
                                           IntegerCase{"2147483647", true, 2147483647},
                                           IntegerCase{"-2147483648", true, INT32_MIN},
                                           IntegerCase{"2147483648", false, 0},
                                           IntegerCase{"-2147483649", false, 0},
                                           IntegerCase{"99999999999999999999", false, 0},
                                           IntegerCase{"$1F", true, 31}, IntegerCase{"x10", true, 16},
                                           IntegerCase{"X10", true, 16}, IntegerCase{"0x1f", true, 31},
                                           IntegerCase{"0XFF", true, 255}, IntegerCase{"$FFFFFFFF", true, -1},
                                           IntegerCase{"$80000000", true, INT32_MIN},
                                           IntegerCase{"  $a", true, 10},
                                           IntegerCase{"$123456789", false, 0}, IntegerCase{"$", false, 0},
                                           IntegerCase{"0x", false, 0}, IntegerCase{"-$10", false, 0},
                                           IntegerCase{"+0x10", false, 0}, IntegerCase{"$G", false, 0},
                                           IntegerCase{"", false, 0}, IntegerCase{"   ", false, 0},
                                           IntegerCase{"abc", false, 0}, IntegerCase{"3 ", false, 0},
                                           IntegerCase{"3\x1a", false, 0}, IntegerCase{"\t3", false, 0},
                                           IntegerCase{"1.5", false, 0}, IntegerCase{"-", false, 0},
                                           IntegerCase{"+", false, 0}, IntegerCase{"- 1", false, 0},
                                           IntegerCase{"0x-1", false, 0}, IntegerCase{"1e3", false, 0}));

TEST(BlankTest, OnlySpacesAndControlCharactersAreBlank) {
    // Bytes above 127 are letters of the ANSI code page, not controls.
    EXPECT_FALSE(isBlank("\xe9 "));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_TRUE(isBlank("\x1a"));
    EXPECT_TRUE(isBlank(""));
    // 0xA0 is the no-break space in Windows-1252, yet it counts as text here.
    EXPECT_FALSE(isBlank(" \xa0 "));
    EXPECT_FALSE(isBlank(" a "));
}

// Every byte gives two digits, high half first: the top bit and the low
// digits are where a sign or a swapped half would show.
TEST(LowerHexTest, WritesTwoLowerCaseDigitsForEachByte) {
    const unsigned char bytes[] = {0x00, 0x0f, 0xf0, 0x9a, 0xff};
    EXPECT_EQ(lowerHex(bytes, sizeof bytes), "000ff09aff");
    EXPECT_EQ(lowerHex(bytes, 0), "");
}

// Leading zeros up to the width, only the last digits of a longer value (a
// year past 9999 in a four-digit field), the top of a 64-bit value kept.
TEST(FixedDigitsTest, WritesTheLastDigitsWithLeadingZeros) {
    // One width serves both columns: 12345 is 0x3039, so four digits cut the decimal to 2345 but
    // keep the hex whole. 0x8007000E is 2147942414, cut to its last eight digits. A width of 0
    // gives empty text even for 5.
    const struct {
        std::uint64_t value;
        int digits;
        const char* decimal;
        const char* hex;
    } cases[] = {
        {0, 4, "0000", "0000"},
        {7, 2, "07", "07"},
        {2026, 4, "2026", "07EA"},
        {12345, 4, "2345", "3039"},
        {0x8007000Eu, 8, "47942414", "8007000E"},
        {0xFFFFFFFFFFFFFFFFull, 16, "6744073709551615", "FFFFFFFFFFFFFFFF"},
        {999, 3, "999", "3E7"},
        {5, 0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalDigits(c.value, c.digits), c.decimal) << c.value;
        EXPECT_EQ(upperHexDigits(c.value, c.digits), c.hex) << c.value;
    }
}

}  // namespace
}  // namespace setup

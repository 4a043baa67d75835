#pragma once
// The small text rules the manifest relies on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// ASCII letters folded to lower case, every other byte as it is: the one
// case rule for names Windows and the code read in any code page (a second
// byte of a double-byte character is never folded into another).
char asciiLower(char c);
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);
bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// True when the text holds nothing but spaces and control characters (codes 0
// to 32).
bool isBlank(const std::string& text);

// The standard text-to-integer conversion: leading spaces skipped, then either
// an optional sign and decimal digits that fit a signed 32-bit value, or "$",
// "x" or "0x" (either case) and one to eight hex digits, no sign. Nothing may
// follow. Raises "'TEXT' is not a valid integer value".
std::int32_t textToInteger(const std::string& text);

// The bytes as lower-case hex digits, two a byte: how a digest is written.
std::string lowerHex(const unsigned char* bytes, std::size_t count);

// The value's last `digits` decimal or upper-case hexadecimal digits, with
// leading zeros ("0042", "8007000E"): a registry name, a date or a log stamp
// written without a printf call, whose formatting engine would be the
// largest part of a small program file.
std::string decimalDigits(std::uint64_t value, int digits);
std::string upperHexDigits(std::uint64_t value, int digits);

}  // namespace setup

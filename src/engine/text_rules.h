#pragma once
// The small text rules the manifest relies on.
#include <cstdint>
#include <string>

namespace setup {

// True when the text holds nothing but spaces and control characters (codes 0
// to 32).
bool isBlank(const std::string& text);

// The standard text-to-integer conversion: leading spaces skipped, then either
// an optional sign and decimal digits that fit a signed 32-bit value, or "$",
// "x" or "0x" (either case) and one to eight hex digits, no sign. Nothing may
// follow. Raises "'TEXT' is not a valid integer value".
std::int32_t textToInteger(const std::string& text);

}  // namespace setup

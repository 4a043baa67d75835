// Converts arbitrary text with textToInteger and compares the value, or the
// error and its message, with a reference written straight from the rules:
// leading spaces skipped; then an optional sign and decimal digits that fit a
// signed 32-bit value, or "$", "x", "X", "0x" or "0X" and one to eight hex
// digits (no sign) giving the 32-bit pattern; nothing after; blank is no number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "setup_error.h"
#include "text_rules.h"

namespace {

// Compares unsigned decimal digit strings by value (no leading zeros).
bool notGreater(const std::string& digits, const std::string& limit) {
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits <= limit;
}

std::optional<std::int32_t> referenceInteger(const std::string& text) {
    static const std::regex decimal("^ *([+-]?)0*([0-9]+)$");
    static const std::regex hex("^ *(\\$|x|X|0x|0X)([0-9a-fA-F]{1,8})$");
    std::smatch m;
    if (std::regex_match(text, m, hex)) {
        const unsigned long pattern = std::stoul(m[2].str(), nullptr, 16);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    }
    if (std::regex_match(text, m, decimal)) {
        const bool negative = m[1].str() == "-";
        // The greedy 0* leaves no leading zero but the last: "000" gives "0".
        const std::string digits = m[2].str();
        if (!notGreater(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
        const long long magnitude = std::stoll(digits);
        return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The rules bound every valid number to a few dozen characters plus spaces;
    // longer inputs only slow the regex down.
    if (size > 256) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = referenceInteger(text);
    try {
        const std::int32_t value = setup::textToInteger(text);
        if (!expected || *expected != value) std::abort();
    } catch (const setup::SetupError& error) {
        if (expected) std::abort();
        // what() is a C string: a NUL byte in the text ends the message there.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (std::string(error.what()) != message.c_str()) std::abort();
    }
    return 0;
}

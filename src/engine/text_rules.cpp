/*
 * Compares, parses and writes text byte by byte by fixed ASCII rules, so the locale changes no
 * result. Both comparisons rest on asciiLower. textToInteger picks a parser by the prefix; the
 * parsers return false on bad input, and it alone turns that into an exception. No state is kept
 * between calls.
 */
#include "text_rules.h"

#include <algorithm>

#include "setup_error.h"

namespace setup {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Sizes first: std::equal reads as many bytes of b as a has, past the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    // The size test keeps the subtraction from wrapping below zero.
    return text.size() >= suffix.size() && sameIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
// control characters.
bool isSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const std::string& text, std::size_t pos, std::int32_t& value) {
    // Callers pass a position just past the prefix, at most text.size(), so this cannot wrap; a
    // lone "$" gives 0.
    const std::size_t digits = text.size() - pos;
    if (digits == 0 || digits > 8) return false;
    std::uint32_t result = 0;
    for (; pos < text.size(); ++pos) {
        const int d = hexDigit(text[pos]);
        if (d < 0) return false;
        result = result * 16 + static_cast<std::uint32_t>(d);
    }
    // Eight digits give the 32-bit pattern: $FFFFFFFF is -1.
    value = static_cast<std::int32_t>(result);
    return true;
}

bool parseDecimal(const std::string& text, std::size_t pos, std::int32_t& value) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) return false;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" fails.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t result = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
        // Tested after each digit, so the 64-bit result cannot overflow however long the text is.
        if (result > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -result : result);
    return true;
}

}  // namespace

bool isBlank(const std::string& text) {
    for (char c : text)
        if (!isSpaceOrControl(c)) return false;
    return true;
}

std::int32_t textToInteger(const std::string& text) {
    std::size_t pos = text.find_first_not_of(' ');
    // Only spaces are skipped; a leading tab reaches parseDecimal and fails there.
    if (pos == std::string::npos) throw invalidIntegerError(text);

    std::int32_t value = 0;
    bool ok = false;
    if (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X') {
        ok = parseHex(text, pos + 1, value);
    } else if (text[pos] == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        ok = parseHex(text, pos + 2, value);
    } else {
        ok = parseDecimal(text, pos, value);
    }
    if (!ok) throw invalidIntegerError(text);
    return value;
}

std::string lowerHex(const unsigned char* bytes, std::size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

std::string decimalDigits(std::uint64_t value, int digits) {
    std::string text(digits > 0 ? static_cast<std::size_t>(digits) : 0, '0');
    // Filled from the right: 42 in four digits gives "0042", 12345 gives "2345". A count of zero
    // or less gives an empty string.
    for (auto place = text.rbegin(); place != text.rend(); ++place, value /= 10)
        *place = static_cast<char>('0' + value % 10);
    return text;
}

std::string upperHexDigits(std::uint64_t value, int digits) {
    std::string text(digits > 0 ? static_cast<std::size_t>(digits) : 0, '0');
    // Each step takes the low four bits: 0x1F in four digits gives "001F".
    for (auto place = text.rbegin(); place != text.rend(); ++place, value >>= 4)
        *place = "0123456789ABCDEF"[value & 0xF];
    return text;
}

}  // namespace setup

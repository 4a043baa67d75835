/*
 * Makes text fit to print by escaping control characters and limiting its length, then puts it in
 * quotes where asked. Text in the manifest's code page is decoded first if it can be; text that is
 * already UTF-8 goes through quotedUtf8 instead.
 */
#include "display_text.h"

#include <cstdio>

#include "code_page_text.h"

namespace setupcheck {

namespace {

// Bytes above 127 kept (UTF-8), control characters and DEL as \xNN.
std::string escapedControls(const std::string& text, bool keepHighBytes) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 32 && byte < 127) || (keepHighBytes && byte > 127)) {
            shown += c;
        } else {
            char escaped[5];
            // The byte is unsigned, so E9 prints as \xE9 and always fits the five-character buffer
            // with its ending null.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace

std::string printable(const std::string& text, std::size_t maxBytes, bool decode) {
    // The limit counts input bytes, so escapes can make the result longer than maxBytes.
    const std::string cut = text.size() > maxBytes ? text.substr(0, maxBytes) : text;
    const std::optional<std::string> utf8 = decode ? codePageToUtf8(cut) : std::nullopt;
    std::string shown = utf8 ? escapedControls(*utf8, true) : escapedControls(cut, false);
    if (cut.size() < text.size()) shown += "...";
    return shown;
}

std::string quoted(const std::string& text) { return "'" + printable(text) + "'"; }

std::string quotedUtf8(const std::string& text) {
    constexpr std::size_t kShown = 100;
    if (text.size() <= kShown) return "'" + escapedControls(text, true) + "'";
    // Cut before a character, never inside one.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // With a three-byte character starting at offset 99, cut steps back from 100 to 99 and the
    // character is left out whole.
    return "'" + escapedControls(text.substr(0, cut), true) + "...'";
}

}  // namespace setupcheck

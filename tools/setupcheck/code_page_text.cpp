/*
 * Converts whole strings between a code page and UTF-8, through UTF-16 on Windows and through
 * iconv elsewhere. Each platform branch supplies its own kUtf8 and convert(), and the functions
 * after them are written once on top of those. A conversion gives the full result or nullopt, not
 * a partial string. The chosen code page is one process-wide value that the default arguments
 * read, so setManifestCodePage has to run before text is converted with those defaults.
 */
#include "code_page_text.h"

#include <algorithm>
#include <vector>

#include "ansi_code_page.h"
#include "windows_names.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace setupcheck {

namespace {

// A default argument is evaluated at each call, so a change here affects later conversions and
// leaves strings already converted as they were.
int currentCodePage = 1252;

#ifdef _WIN32

std::optional<std::wstring> toWide(const std::string& text, UINT codePage) {
    // MultiByteToWideChar returns 0 for a length of zero, which the check below would take for a
    // failure.
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int wideSize = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideSize == 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wideSize);
    return wide;
}

std::optional<std::string> fromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    // For UTF-8, WideCharToMultiByte fails if it is given WC_NO_BEST_FIT_CHARS or a pointer for
    // the used-default flag, so both are left out. For other code pages that flag is how a missing
    // character is noticed.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int narrowSize =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, utf8 ? nullptr : &lossy);
    if (narrowSize == 0 || lossy) return std::nullopt;
    std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, narrow.data(), narrowSize, nullptr, nullptr);
    return narrow;
}

std::optional<std::string> convert(const std::string& text, int from, int to) {
    const std::optional<std::wstring> wide = toWide(text, static_cast<UINT>(from));
    if (!wide) return std::nullopt;
    return fromWide(*wide, static_cast<UINT>(to));
}

constexpr int kUtf8 = CP_UTF8;

#else

constexpr int kUtf8 = 65001;

std::string iconvName(int codePage) { return codePage == kUtf8 ? "UTF-8" : "CP" + std::to_string(codePage); }

// The whole text or nothing: a byte that is no character, or a character the
// target lacks, fails the conversion.
std::optional<std::string> convert(const std::string& text, int from, int to) {
    iconv_t converter = iconv_open(iconvName(to).c_str(), iconvName(from).c_str());
    // iconv_open fails for a code page it does not know; setManifestCodePage relies on this to
    // turn such a page down.
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::vector<char> in(text.begin(), text.end());
    std::string out;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[1024];
    bool failed = false;
    // Output leaves in pieces of at most 1024 bytes. 3000 ASCII bytes take three rounds of 1024,
    // 1024 and 952, because iconv moves inPtr and inLeft past what it has consumed.
    while (inLeft > 0 && !failed) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only says that the buffer is full, so the loop goes on with an empty one.
        failed = done == static_cast<std::size_t>(-1) && errno != E2BIG;
        // iconv may stand in for a character it cannot write and count it here.
        if (done != static_cast<std::size_t>(-1) && done > 0) failed = true;
    }
    iconv_close(converter);
    if (failed) return std::nullopt;
    return out;
}

#endif

// The length of the UTF-8 sequence that starts with this byte (1 for ASCII).
std::size_t sequenceLength(unsigned char lead) {
    // Only the lead byte is looked at, and a stray continuation byte (80 to BF) gives 2. Callers
    // have to check validity and the end of the text themselves.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

}  // namespace

int manifestCodePage() { return currentCodePage; }

bool manifestCodePageIsUtf8() { return currentCodePage == kUtf8; }

bool setManifestCodePage(int codePage) {
    // The path rules know one double-byte code page's lead bytes: 932's.
    if (codePage == 936 || codePage == 949 || codePage == 950) return false;
    // Converting one letter tests whether the host knows the code page. Nothing has been stored
    // yet, so a refused page leaves the earlier setting in force.
    if (codePage != 1252 && !convert("A", codePage, kUtf8)) return false;
    currentCodePage = codePage;
    // The path rules must change together with currentCodePage, or separators would be searched
    // for under other lead bytes than the text is decoded with.
    setup::setAnsiCodePage(codePage == 932     ? setup::codePage932()
                           : codePage == kUtf8 ? setup::codePage65001()
                                               : setup::codePage1252());
    return true;
}

std::optional<std::string> codePageToUtf8(const std::string& text, int codePage) {
    if (firstNonAsciiByte(text) == std::string::npos) return text;
    return convert(text, codePage, kUtf8);
}

std::optional<std::string> utf8ToCodePage(const std::string& utf8, std::string* missing, int codePage) {
    if (firstNonAsciiByte(utf8) == std::string::npos) return utf8;
    if (std::optional<std::string> converted = convert(utf8, kUtf8, codePage)) return converted;
    // Runs only after the whole text has failed. For "a" followed by U+0416 (bytes D0 96) and code
    // page 1252, "a" is skipped as a single byte, the pair fails alone and is stored. If no
    // character fails alone, `missing` keeps its old value.
    if (missing) {
        // The first character that fails alone.
        for (std::size_t at = 0; at < utf8.size();) {
            const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
            const std::string character = utf8.substr(at, length);
            if (length > 1 && !convert(character, kUtf8, codePage)) {
                *missing = character;
                break;
            }
            at += length;
        }
    }
    return std::nullopt;
}

bool isUtf8WithNonAscii(const std::string& text) {
    bool nonAscii = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequenceLength(lead);
        if (length == 1) {
            ++at;
            continue;
        }
        // Lead bytes C0, C1 and past F4, and continuation bytes as leads, are no UTF-8.
        if ((lead & 0xC0) == 0x80 || lead < 0xC2 || lead > 0xF4 || at + length > text.size()) return false;
        // The bytes E9 74 E9 (a short accented word in code page 1252) show the test: E9 announces
        // three bytes, but 74 is no continuation byte, so the text is not UTF-8.
        for (std::size_t next = 1; next < length; ++next)
            if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) return false;
        nonAscii = true;
        at += length;
    }
    // Still false for empty or pure ASCII text, which is valid UTF-8 but tells nothing about the
    // encoding.
    return nonAscii;
}

}  // namespace setupcheck

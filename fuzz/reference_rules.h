#pragma once
// Plain references for the manifest's text rules, written straight from the
// rules and sharing no code with the engine, so the fuzz targets can compare
// the engine's answer with them on every input.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace reference {

// A line ends at LF or CR LF; a CR not followed by LF is dropped; every other
// byte belongs to the line, of which the first 32,767 are kept. Bytes after the
// last line end form one more line. An empty last line cannot be told from the
// empty lines read past the end, so it is left out.
inline std::vector<std::string> lines(const std::string& text) {
    const std::size_t kept = 32767;
    std::vector<std::string> result;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            result.push_back(line.substr(0, kept));
            line.clear();
        } else if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                result.push_back(line.substr(0, kept));
                line.clear();
                ++i;
            }
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) result.push_back(line.substr(0, kept));
    return result;
}

// Line N (1-based) as read, "" past the end.
inline std::string line(const std::vector<std::string>& all, std::size_t number) {
    return number <= all.size() ? all[number - 1] : std::string();
}

// Blank: nothing but spaces and control characters (codes 0 to 32).
inline bool blank(const std::string& text) {
    for (unsigned char c : text)
        if (c > 32) return false;
    return true;
}

// Leading spaces skipped; an optional sign and decimal digits that fit a
// signed 32-bit value, or "$", "x", "X", "0x" or "0X" and one to eight hex
// digits (no sign) giving the 32-bit pattern; nothing after. nullopt: no number.
inline std::optional<std::int32_t> integer(const std::string& text) {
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
        const std::string limit = negative ? "2147483648" : "2147483647";
        if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
            return std::nullopt;
        const long long magnitude = std::stoll(digits);
        return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
    return std::nullopt;
}

namespace detail {

inline bool anyControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32) return true;
    return false;
}

inline std::vector<std::string> parts(const std::string& path) {
    std::vector<std::string> result(1);
    for (char c : path) {
        if (c == '\\' || c == '/') result.emplace_back();
        else result.back() += c;
    }
    return result;
}

inline bool onlyDotsAndSpaces(const std::string& part) {
    return !part.empty() && part.find_first_not_of(". ") == std::string::npos;
}

}  // namespace detail

// An install folder: at most 248 characters, no control character, "X:\" or
// "\\server\share\" (server not "." or "?") and then at least one folder,
// no ":" past the drive, no part of only dots and spaces. "/" separates too.
inline bool installFolder(const std::string& path) {
    static const std::regex drive("^[A-Za-z]:[\\\\/](.*)$");
    static const std::regex share("^[\\\\/]{2}([^\\\\/]+)[\\\\/][^\\\\/]+[\\\\/](.*)$");
    if (path.size() > 248 || detail::anyControl(path) || path.find(':', 2) != std::string::npos) return false;
    std::smatch m;
    std::string rest;
    if (std::regex_match(path, m, drive)) {
        rest = m[1].str();
    } else if (std::regex_match(path, m, share) && m[1].str() != "." && m[1].str() != "?") {
        rest = m[2].str();
    } else {
        return false;
    }
    bool anyFolder = false;
    for (const std::string& part : detail::parts(rest)) {
        if (detail::onlyDotsAndSpaces(part)) return false;
        if (!part.empty()) anyFolder = true;
    }
    return anyFolder;
}

// An entry the program may copy or delete: not empty, shorter than 32,767
// characters (a line keeps that many, so a cut line is never an entry), not starting with "\" or "/", no ":", no control character, no
// part of only dots and spaces with two dots or more, and no part naming a
// device (CON PRN AUX NUL COM0-9 LPT0-9 CONIN$ CONOUT$, and COM or LPT with a
// superscript 1, 2 or 3, in code page 1252 the bytes B9, B2, B3; any case,
// before the first dot, trailing spaces dropped). Code page 1252 has no lead
// bytes: every "\" and "/" separates.
inline bool entry(const std::string& text) {
    static const std::regex device("^(con|prn|aux|nul|(com|lpt)[0-9\xb9\xb2\xb3]|conin\\$|conout\\$) *$",
                                   std::regex::icase);
    if (text.empty() || text.size() >= 32767 || text[0] == '\\' || text[0] == '/') return false;
    if (text.find(':') != std::string::npos || detail::anyControl(text)) return false;
    for (const std::string& part : detail::parts(text)) {
        if (detail::onlyDotsAndSpaces(part) && std::count(part.begin(), part.end(), '.') >= 2) return false;
        if (std::regex_match(part.substr(0, part.find('.')), device)) return false;
    }
    return true;
}

// A folder the fake platform names as the system's own: C:\Windows or below
// it, or exactly C:\Program Files, C:\Program Files (x86), C:\ProgramData,
// C:\Users or C:\Users\Ann; case, "/" for "\", doubled separators and the
// trailing dots and spaces of each part make no difference.
inline bool fakeSystemFolder(const std::string& path) {
    if (path.size() < 3 || (path[0] != 'c' && path[0] != 'C') || path[1] != ':') return false;
    std::vector<std::string> folders;
    for (std::string part : detail::parts(path.substr(2))) {
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (part.empty()) continue;
        for (char& c : part)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        folders.push_back(part);
    }
    if (!folders.empty() && folders[0] == "windows") return true;
    static const std::vector<std::vector<std::string>> roots = {
        {"program files"}, {"program files (x86)"}, {"programdata"}, {"users"}, {"users", "ann"}};
    return std::find(roots.begin(), roots.end(), folders) != roots.end();
}

// A folder on another machine: it starts with two separators ("\\server\share",
// "//host/share"). The fake platform has no network drive letters.
inline bool onShare(const std::string& path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

// A program name that names one folder beside the setup program, as Windows
// keeps it: an entry with no separator or other character a file name may
// not hold, not blank, not only dots and spaces, and not ending in a dot or
// a space (Windows would drop them).
inline bool plainName(const std::string& name) {
    return entry(name) && !blank(name) && name.find_first_of("\\/<>:\"|?*") == std::string::npos &&
           !detail::onlyDotsAndSpaces(name) && name.back() != '.' && name.back() != ' ';
}

}  // namespace reference

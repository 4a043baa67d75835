#include "windows_names.h"

#include <algorithm>

#include "display_text.h"
#include "entry_rules.h"
#include "path_rules.h"

namespace setupcheck {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The device names stay devices whatever extension follows ("NUL.txt") and
// whatever spaces end the base name ("CON .txt"): Setup.exe's own rule.
std::optional<std::string> reservedDeviceName(const std::string& name) {
    const std::string_view device = setup::deviceNameIn(name);
    if (device.empty()) return std::nullopt;
    std::string upper(device);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

}  // namespace

std::optional<std::string> nameProblem(const std::string& name) {
    if (name.empty()) return std::string("is empty");
    static const std::string kRefused = "<>:\"/\\|?*";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) return "holds the control character " + quoted(std::string(1, c));
        if (kRefused.find(c) != std::string::npos) return "holds the character " + quoted(std::string(1, c));
    }
    if (name.back() == '.') return std::string("ends in a dot, which Windows drops from names");
    if (name.back() == ' ') return std::string("ends in a space, which Windows drops from names");
    if (const std::optional<std::string> device = reservedDeviceName(name))
        return "is the reserved device name " + *device;
    return std::nullopt;
}

std::vector<std::string> pathComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = std::find_if(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), isSeparator);
        parts.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(start), end);
        if (end == path.end()) return parts;
        start = static_cast<std::size_t>(end - path.begin()) + 1;
    }
}

bool isAbsoluteWindowsPath(const std::string& path) {
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) return true;
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

std::string asciiLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::size_t firstNonAsciiByte(const std::string& text) {
    const auto it = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace setupcheck

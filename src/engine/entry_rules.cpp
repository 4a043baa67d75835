#include "entry_rules.h"

#include <algorithm>
#include <string_view>

#include "text_rules.h"

namespace setup {

namespace {

// Windows drops trailing dots and spaces from a path component, so ". ." or
// "..." can mean the parent folder as much as ".." does.
bool meansParentFolder(std::string_view component) {
    const std::size_t dots = static_cast<std::size_t>(std::count(component.begin(), component.end(), '.'));
    const bool onlyDotsAndSpaces = component.find_first_not_of(". ") == std::string::npos;
    return onlyDotsAndSpaces && dots >= 2;
}

}  // namespace

bool entryStaysInFolder(const std::string& entry) {
    if (entry.empty()) return false;
    if (entry.front() == '\\' || entry.front() == '/') return false;
    if (entry.find(':') != std::string::npos) return false;

    // Looked at in place: an entry may be as long as a line can be.
    const std::string_view text(entry);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\\/", start);
        const std::string_view component =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (meansParentFolder(component)) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool entryFitsAWindowsPath(const std::string& entry) { return entry.size() <= kLongestWindowsPath; }

bool isPlainName(const std::string& name) {
    return !isBlank(name) && name.find_first_of("\\/:") == std::string::npos &&
           name.find_first_not_of(". ") != std::string::npos;
}

}  // namespace setup

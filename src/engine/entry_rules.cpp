#include "entry_rules.h"

#include <algorithm>
#include <array>

#include "path_rules.h"
#include "text_rules.h"

namespace setup {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Windows drops trailing dots and spaces from a path component, so ". ." or
// "..." can mean the parent folder as much as ".." does.
bool meansParentFolder(std::string_view component) {
    const std::size_t dots = static_cast<std::size_t>(std::count(component.begin(), component.end(), '.'));
    const bool onlyDotsAndSpaces = component.find_first_not_of(". ") == std::string_view::npos;
    return onlyDotsAndSpaces && dots >= 2;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return samePathIgnoringCase(std::string(a), std::string(b));
}

}  // namespace

std::string_view deviceNameIn(std::string_view component) {
    // The device is the part before the first dot, with trailing spaces dropped
    // ("NUL.txt", "CON .log", "AUX." all name it).
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    if (base.size() > 7) return {};
    static const std::array<std::string_view, 6> kFixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kFixed)
        if (sameIgnoringCase(base, device)) return base;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
        (sameIgnoringCase(base.substr(0, 3), "COM") || sameIgnoringCase(base.substr(0, 3), "LPT")))
        return base;
    return {};
}

EntryProblem entryProblem(std::string_view entry) {
    if (entry.empty()) return EntryProblem::Empty;
    // Looked at in place and the length first: an entry may be as long as a
    // line can be.
    if (entry.size() > kLongestWindowsPath) return EntryProblem::TooLong;
    if (isSeparator(entry.front())) return EntryProblem::FromRoot;
    if (entry.find(':') != std::string_view::npos) return EntryProblem::Colon;
    if (std::any_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return EntryProblem::ControlCharacter;

    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::find_if(entry.begin() + static_cast<std::ptrdiff_t>(start), entry.end(),
                                             isSeparator) - entry.begin();
        const std::string_view component = entry.substr(start, end - start);
        if (meansParentFolder(component)) return EntryProblem::ParentFolder;
        if (!deviceNameIn(component).empty()) return EntryProblem::DeviceName;
        if (end == entry.size()) return EntryProblem::None;
        start = end + 1;
    }
}

bool isPlainName(const std::string& name) {
    return isAcceptedEntry(name) && !isBlank(name) && name.find_first_of("\\/") == std::string::npos &&
           name.find_first_not_of(". ") != std::string::npos;
}

}  // namespace setup

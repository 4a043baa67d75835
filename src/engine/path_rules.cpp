/*
 * Splits, compares and checks Windows paths as text alone, without asking the disk. In a
 * double-byte code page the second byte of a character can have the value of a backslash, so
 * separators are searched from the front, character by character, through findCharacter. The
 * splitting functions build on that search, and the problem functions build on the splitting and
 * return the first fault they meet. Comparing folders goes by components, so doubled or trailing
 * separators make no difference.
 */
#include "path_rules.h"

#include <algorithm>
#include <array>

#include "text_rules.h"

namespace setup {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 32; }

// Where the character that starts at `at` ends: a lead byte takes the byte
// after it along (a lead byte at the very end stands alone).
std::size_t characterEnd(std::string_view text, std::size_t at, const AnsiCodePage& codePage) {
    const bool lead = codePage.isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    return at + (lead ? 2 : 1);
}

// The first single-byte character at or after `from` for which `match` holds,
// or npos.
template <typename Match>
std::size_t findCharacter(std::string_view text, std::size_t from, const AnsiCodePage& codePage, Match match) {
    // In code page 932 the bytes 95 5C are one character. The step goes over both, so the 5C is
    // not matched as a backslash.
    for (std::size_t at = from; at < text.size();) {
        const std::size_t end = characterEnd(text, at, codePage);
        if (end == at + 1 && match(text[at])) return at;
        at = end;
    }
    return std::string_view::npos;
}

// Exactly three characters, as in "C:\"; "C:" and "C:\a" are not drive roots.
bool isDriveRoot(std::string_view path) {
    return path.size() == 3 && isAsciiLetter(path[0]) && path[1] == ':' && isPathSeparator(path[2]);
}

}  // namespace

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// `from` must be the start of a character: begun on a second byte, the walk would pair the bytes
// wrongly.
std::size_t nextSeparator(std::string_view path, std::size_t from, const AnsiCodePage& codePage) {
    return findCharacter(path, from, codePage, isPathSeparator);
}

// Goes forward through every separator, because a byte looked at from the end does not show
// whether it is the second half of a character.
std::size_t lastSeparator(std::string_view path, const AnsiCodePage& codePage) {
    std::size_t last = std::string_view::npos;
    for (std::size_t at = nextSeparator(path, 0, codePage); at != std::string_view::npos;
         at = nextSeparator(path, at + 1, codePage))
        last = at;
    return last;
}

bool endsWithSeparator(std::string_view path, const AnsiCodePage& codePage) {
    const std::size_t last = lastSeparator(path, codePage);
    return last != std::string_view::npos && last + 1 == path.size();
}

// Empty parts are kept: "a\\b" gives "a", "", "b", "a\" gives "a" and "", and an empty path gives
// one empty part. The parts are views into `path`, which must outlive them.
std::vector<std::string_view> pathComponents(std::string_view path, const AnsiCodePage& codePage) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(nextSeparator(path, start, codePage), path.size());
        parts.push_back(path.substr(start, end - start));
        if (end == path.size()) return parts;
        start = end + 1;
    }
}

// Counts the root with its closing separator: 3 for "C:\Apps", and 12 for "\\srv\share\x", where
// serverEnd is 5 and shareEnd 11. Zero means no full root, as for "C:Apps", "\Apps" or a share
// without a separator after it.
std::size_t rootLength(std::string_view path, const AnsiCodePage& codePage) {
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && isPathSeparator(path[2])) return 3;
    if (path.size() < 2 || !isPathSeparator(path[0]) || !isPathSeparator(path[1])) return 0;
    const std::size_t serverEnd = nextSeparator(path, 2, codePage);
    if (serverEnd == std::string_view::npos) return 0;
    const std::string_view server = path.substr(2, serverEnd - 2);
    // "\\.\" and "\\?\" open the Windows device and verbatim forms, where what follows is no
    // server and share.
    if (server.empty() || server == "." || server == "?") return 0;
    const std::size_t shareEnd = nextSeparator(path, serverEnd + 1, codePage);
    if (shareEnd == std::string_view::npos || shareEnd == serverEnd + 1) return 0;
    return shareEnd + 1;
}

// Returns a view of the device part of `component`, or an empty view when it names none.
std::string_view deviceNameIn(std::string_view component, const AnsiCodePage& codePage) {
    // The device is the part before the first dot, with trailing spaces dropped
    // ("NUL.txt", "CON .log", "AUX." all name it).
    std::string_view base =
        component.substr(0, findCharacter(component, 0, codePage, [](char c) { return c == '.'; }));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    static const std::array<std::string_view, 6> kFixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kFixed)
        if (sameIgnoringAsciiCase(base, device)) return base;
    const std::string_view prefix = base.substr(0, 3);
    if (base.size() < 4 || !(sameIgnoringAsciiCase(prefix, "COM") || sameIgnoringAsciiCase(prefix, "LPT")))
        return {};
    const std::string_view number = base.substr(3);
    // One digit only: "COM1" is a device, "COM10" is not.
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return base;
    // Windows also takes the superscripts 1 to 3 as port digits. The rest of the name is compared
    // as a whole because its length depends on the code page.
    for (int digit = 1; digit <= 3; ++digit) {
        const std::string superscript = codePage.superscriptDigit(digit);
        if (!superscript.empty() && number == superscript) return base;
    }
    return {};
}

// True for a text of dots and spaces alone with at least `dots` dots, so ". ." counts as two. With
// `dots` at 0, an empty text or one of spaces passes too.
bool isDotsOnly(std::string_view component, std::size_t dots) {
    return component.find_first_not_of(". ") == std::string_view::npos &&
           static_cast<std::size_t>(std::count(component.begin(), component.end(), '.')) >= dots;
}

PathProblem nameProblem(std::string_view name, const AnsiCodePage& codePage) {
    if (name.empty()) return PathProblem::Empty;
    // Both separators are in the set, so an accepted name is a single component.
    static const std::string_view kReserved = "<>:\"/\\|?*";
    const std::size_t faulty = findCharacter(
        name, 0, codePage, [](char c) { return isControl(c) || kReserved.find(c) != std::string_view::npos; });
    if (faulty != std::string_view::npos)
        return isControl(name[faulty]) ? PathProblem::ControlCharacter : PathProblem::ReservedCharacter;
    // Neither byte is ever the second of a double-byte character.
    if (name.back() == '.' || name.back() == ' ') return PathProblem::TrailingDotOrSpace;
    if (!deviceNameIn(name, codePage).empty()) return PathProblem::DeviceName;
    return PathProblem::None;
}

PathProblem entryProblem(std::string_view entry, const AnsiCodePage& codePage) {
    if (entry.empty()) return PathProblem::Empty;
    // The length first. An entry joins an install folder, so one as long as
    // any Windows path (the most a line keeps, when it was cut) names no file.
    if (entry.size() >= kLongestWindowsPath) return PathProblem::TooLong;
    if (isPathSeparator(entry.front())) return PathProblem::FromRoot;
    // Refuses a drive, as in "C:x", and also a named stream, as in "a.txt:s".
    if (entry.find(':') != std::string_view::npos) return PathProblem::Colon;
    if (std::any_of(entry.begin(), entry.end(), isControl)) return PathProblem::ControlCharacter;
    for (std::string_view component : pathComponents(entry, codePage)) {
        // Checked at every level, so "a\..\b" is refused as well as "..\b". A single "." or an
        // empty part passes, since neither leads upwards.
        if (isDotsOnly(component, 2)) return PathProblem::ParentFolder;
        if (!deviceNameIn(component, codePage).empty()) return PathProblem::DeviceName;
    }
    return PathProblem::None;
}

PathProblem installFolderProblem(std::string_view folder, const AnsiCodePage& codePage) {
    if (folder.size() > kLongestInstallFolder) return PathProblem::TooLong;
    if (std::any_of(folder.begin(), folder.end(), isControl)) return PathProblem::ControlCharacter;
    const std::size_t root = rootLength(folder, codePage);
    if (root == 0) return PathProblem::NoRoot;
    // Starts at index 2 to pass over the colon of the drive letter; a further colon is refused.
    if (folder.find(':', 2) != std::string_view::npos) return PathProblem::Colon;
    bool anyFolder = false;
    for (std::string_view component : pathComponents(folder.substr(root), codePage)) {
        // Doubled and trailing separators make empty parts, which are no folder: "C:\\" still ends
        // as RootOnly.
        if (component.empty()) continue;
        // ".", ".." and "..." all lead back up (trailing dots and spaces are
        // dropped); a level of only spaces is dropped as a whole, so the
        // folder would be another than the one written.
        if (isDotsOnly(component, 0)) return PathProblem::ParentFolder;
        anyFolder = true;
    }
    return anyFolder ? PathProblem::None : PathProblem::RootOnly;
}

std::string withTrailingBackslash(const std::string& folder, const AnsiCodePage& codePage) {
    // An empty folder comes back as "\", since it does not end with a separator.
    return endsWithSeparator(folder, codePage) ? folder : folder + "\\";
}

std::string withoutTrailingBackslash(const std::string& path, const AnsiCodePage& codePage) {
    // A drive root keeps its backslash: "C:" alone would mean the current folder of that drive.
    if (!endsWithSeparator(path, codePage) || isDriveRoot(path)) return path;
    return path.substr(0, path.size() - 1);
}

// Lists the folders from the root down: "C:\Apps\Demo" gives "C:\", "C:\Apps" and "C:\Apps\Demo".
// Outermost comes first, the order in which they would have to be created. Without a full root the
// list is empty.
std::vector<std::string> folderLevels(const std::string& folder, const AnsiCodePage& codePage) {
    const std::size_t root = rootLength(folder, codePage);
    if (root == 0) return {};
    std::vector<std::string> levels = {folder.substr(0, root)};
    for (std::size_t at = root; at < folder.size();) {
        const std::size_t cut = std::min(nextSeparator(folder, at, codePage), folder.size());
        // No text between two separators means no level of its own, so "C:\a\\b" does not list
        // "C:\a" twice.
        if (cut > at) levels.push_back(folder.substr(0, cut));
        at = cut + 1;
    }
    return levels;
}

// The separator stays on, so a file name can be appended directly; a bare name gives an empty
// string.
std::string folderPartOf(const std::string& filePath, const AnsiCodePage& codePage) {
    const std::size_t last = lastSeparator(filePath, codePage);
    return last == std::string::npos ? std::string() : filePath.substr(0, last + 1);
}

// "C:\a\b\" loses its last backslash first and then gives "C:\a\"; without that step it would be
// its own parent. A root has no parent and gives an empty string, which ends a climb.
std::string parentFolderOf(const std::string& folderPath, const AnsiCodePage& codePage) {
    const std::size_t root = rootLength(folderPath, codePage);
    if (root != 0 && folderPath.size() <= root) return std::string();
    return folderPartOf(withoutTrailingBackslash(folderPath, codePage), codePage);
}

// Case is ignored for ASCII letters only, and "/" equals "\". Double-byte characters must match
// byte for byte, since lowering a second byte that looks like a letter would make two different
// characters equal.
bool samePathIgnoringCase(std::string_view a, std::string_view b, const AnsiCodePage& codePage) {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size();) {
        const std::size_t end = characterEnd(a, at, codePage);
        if (end == at + 1) {
            const bool same = (isPathSeparator(a[at]) && isPathSeparator(b[at])) || asciiLower(a[at]) == asciiLower(b[at]);
            if (!same) return false;
        } else if (a.substr(at, 2) != b.substr(at, 2)) {
            return false;
        }
        at = end;
    }
    return true;
}

namespace {

std::vector<std::string_view> nonEmptyComponents(std::string_view path, const AnsiCodePage& codePage) {
    std::vector<std::string_view> parts = pathComponents(path, codePage);
    parts.erase(std::remove(parts.begin(), parts.end(), std::string_view()), parts.end());
    return parts;
}

}  // namespace

// Works on the text as Windows does on names: "C:\Apps. \Demo." becomes "C:\Apps\Demo". The root
// is copied as it stands, and separators after it are written as backslashes.
std::string withoutTrailingDotsAndSpaces(const std::string& path, const AnsiCodePage& codePage) {
    const std::size_t root = rootLength(path, codePage);
    std::string result = path.substr(0, root);
    const std::vector<std::string_view> parts = pathComponents(std::string_view(path).substr(root), codePage);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        std::string_view part = parts[index];
        // A part made of dots can mean a folder above, so it is kept rather than stripped to
        // nothing.
        if (!isDotsOnly(part)) {
            const std::size_t kept = part.find_last_not_of(". ");
            part = part.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
        }
        if (index != 0) result += '\\';
        result += part;
    }
    return result;
}

// Compares whole components, so "C:\Apple" is not below "C:\App", though its text begins the same.
// An empty folder holds nothing, and the size test also keeps std::equal from reading past the end
// of pathParts.
bool isFolderOrBelow(std::string_view path, std::string_view folder, const AnsiCodePage& codePage) {
    const std::vector<std::string_view> pathParts = nonEmptyComponents(path, codePage);
    const std::vector<std::string_view> folderParts = nonEmptyComponents(folder, codePage);
    if (folderParts.empty() || folderParts.size() > pathParts.size()) return false;
    return std::equal(folderParts.begin(), folderParts.end(), pathParts.begin(),
                      [&codePage](std::string_view a, std::string_view b) { return samePathIgnoringCase(a, b, codePage); });
}

// With equal counts, being at or below leaves only the folder itself. Two empty paths are not the
// same folder, because isFolderOrBelow refuses an empty one.
bool isSameFolder(std::string_view a, std::string_view b, const AnsiCodePage& codePage) {
    return nonEmptyComponents(a, codePage).size() == nonEmptyComponents(b, codePage).size() &&
           isFolderOrBelow(a, b, codePage);
}

}  // namespace setup

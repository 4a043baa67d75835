#include "settings_check.h"

#include <algorithm>
#include <string_view>

#include "entry_rules.h"
#include "setup_error.h"
#include "text_rules.h"

namespace setup {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where the folders below the root start: after "C:\" or after
// "\\server\share\"; npos when the path has no such root. A server of "." or
// "?" is the device namespace ("\\.\PhysicalDrive0"), no share.
std::size_t belowRoot(std::string_view path) {
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) return 3;
    if (path.size() < 2 || !isSeparator(path[0]) || !isSeparator(path[1])) return std::string_view::npos;
    const auto separator = [&path](std::size_t from) {
        return static_cast<std::size_t>(std::find_if(path.begin() + static_cast<std::ptrdiff_t>(from), path.end(),
                                                     isSeparator) - path.begin());
    };
    const std::size_t serverEnd = separator(2);
    const std::string_view server = path.substr(2, serverEnd - 2);
    if (server.empty() || server == "." || server == "?" || serverEnd == path.size()) return std::string_view::npos;
    const std::size_t shareEnd = separator(serverEnd + 1);
    if (shareEnd == serverEnd + 1 || shareEnd == path.size()) return std::string_view::npos;
    return shareEnd + 1;
}

}  // namespace

bool isValidInstallFolder(const std::string& line) {
    const std::string_view path(line);
    if (path.size() > kLongestInstallFolder) return false;
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return false;
    const std::size_t start = belowRoot(path);
    if (start == std::string_view::npos) return false;
    if (path.find(':', 2) != std::string_view::npos) return false;

    bool anyFolder = false;
    std::size_t from = start;
    while (from < path.size()) {
        const std::size_t end = std::min(path.find_first_of("\\/", from), path.size());
        const std::string_view component = path.substr(from, end - from);
        if (!component.empty()) {
            // ".", ".." and "..." all lead back up (trailing dots and spaces
            // are dropped); what is left would be checked as something else.
            if (component.find_first_not_of(". ") == std::string_view::npos) return false;
            anyFolder = true;
        }
        from = end + 1;
    }
    return anyFolder;  // a drive or share root alone is no install folder
}

void checkInstallFolderLine(const std::string& line) {
    if (!isValidInstallFolder(line)) throw invalidInstallFolderError(line);
}

void checkMainProgramLine(const std::string& line) {
    if (!isBlank(line) && !isAcceptedEntry(line)) throw invalidProgramFileError(line);
}

bool settingsReady(const SetupSettings& settings, SetupView& view) {
    if (settings.loaded) return true;
    view.showMessage("Setup.ini could not be loaded !");
    return false;
}

}  // namespace setup

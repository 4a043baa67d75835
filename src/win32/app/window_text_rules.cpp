#include "window_text_rules.h"

#include <algorithm>

#include "path_rules.h"

namespace setup {

std::string programStem(const std::string& programPath, const AnsiCodePage& codePage) {
    // Both separators end the folder part, read in the code page so that the
    // second byte of a double-byte character is never taken for "\\"; so
    // does a drive colon ("D:Setup.exe"). Neither a colon nor a dot is ever
    // such a second byte.
    const std::size_t separator = lastSeparator(programPath, codePage);
    std::string name = separator == std::string::npos ? programPath : programPath.substr(separator + 1);
    const auto colon = name.rfind(':');
    if (colon != std::string::npos) name.erase(0, colon + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string errorBoxText(const std::string& message) {
    // Compared as unsigned codes, so that accented letters count as letters.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

int clampProgress(int position) { return std::clamp(position, kProgressMin, kProgressMax); }

}  // namespace setup

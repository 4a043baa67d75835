#include "window_text_rules.h"

#include <algorithm>

namespace setup {

std::string programStem(const std::string& programPath) {
    // Both separators and a drive colon end the folder part.
    const auto folderEnd = programPath.find_last_of("\\/:");
    std::string name = folderEnd == std::string::npos ? programPath : programPath.substr(folderEnd + 1);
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

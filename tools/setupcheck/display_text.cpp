#include "display_text.h"

#include <cstdio>

namespace setupcheck {

std::string printable(const std::string& text, std::size_t maxBytes) {
    std::string shown;
    const std::size_t count = text.size() > maxBytes ? maxBytes : text.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 32 && byte < 127) {
            shown += text[i];
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    if (count < text.size()) shown += "...";
    return shown;
}

std::string quoted(const std::string& text) { return "'" + printable(text) + "'"; }

}  // namespace setupcheck

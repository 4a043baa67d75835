// What an error code means, as Windows says it to the user.
#include <string>

#include "win32_platform.h"

namespace setup {

std::string Win32Platform::errorText(SystemErrorCode code) {
    // Longer than any system message; a longer one would come back empty.
    char buffer[1024];
    // Language 0: the one Windows picks for its own messages.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    // System messages end with CR LF, some with a space before it.
    text.erase(text.find_last_not_of("\r\n ") + 1);
    return text;
}

}  // namespace setup

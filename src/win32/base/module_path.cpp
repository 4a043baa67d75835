#include "module_path.h"

#include <windows.h>

namespace setup::win {

std::string runningProgramPath() {
    // GetModuleFileName gives no size up front and truncates silently (without
    // a NUL on older systems), so grow until the path fits. No Windows path is
    // longer than 32767 characters.
    std::string buffer(MAX_PATH, '\0');
    while (buffer.size() <= 65536) {
        const DWORD length = GetModuleFileNameA(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

}  // namespace setup::win

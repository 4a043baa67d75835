#include "wide_path.h"

#include <windows.h>

namespace setup {

std::wstring fullWidePath(const std::string& path) {
    if (path.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0], length);
    std::wstring full;
    for (DWORD size = MAX_PATH;;) {
        full.resize(size);
        const DWORD got = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
        if (got == 0) return {};
        if (got < size) {
            full.resize(got);
            return full;
        }
        size = got;  // the size needed, with its NUL
    }
}

}  // namespace setup

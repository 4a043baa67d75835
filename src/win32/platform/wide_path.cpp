#include "wide_path.h"

#include <windows.h>

#include "wide_text.h"

namespace setup {

win::WideText fullWidePath(const std::string& path) {
    const win::WideText wide = win::ansiToWide(path);
    if (wide.empty()) return {};
    win::WideText full;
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

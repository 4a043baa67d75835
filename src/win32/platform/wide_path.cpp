/*
 * Resolves paths through Windows and compares them as text; nothing here checks that a file
 * exists.
 */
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
        // On success the count leaves out the NUL, so a result equal to size means the buffer was
        // too small.
        if (got < size) {
            full.resize(got);
            return full;
        }
        size = got;  // the size needed, with its NUL
    }
}

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool liesInside(const win::WideText& full, win::WideText folder) {
    while (!folder.empty() && isSeparator(folder.back())) folder.pop_back();
    // The separator test keeps C:\Application\x out of C:\App: the character at index 6 is "l".
    if (folder.empty() || full.size() <= folder.size() + 1 || !isSeparator(full[folder.size()])) return false;
    return CompareStringOrdinal(full.data(), static_cast<int>(folder.size()), folder.data(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace setup

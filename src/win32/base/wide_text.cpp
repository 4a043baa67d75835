/*
 * Converts in two passes, the first to size the buffer and the second to fill it. The explicit
 * length carries embedded NULs across and adds no terminator.
 */
#include "wide_text.h"

#include <windows.h>

#include <climits>

namespace setup::win {

WideText ansiToWide(const std::string& ansiText) {
    if (ansiText.empty() || ansiText.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(ansiText.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansiText.data(), length, nullptr, 0);
    if (wideLength <= 0) return {};
    WideText wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansiText.data(), length, &wide[0], wideLength);
    return wide;
}

}  // namespace setup::win

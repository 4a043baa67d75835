// ANSI text to the code page in which the command interpreter reads batch
// files: the OEM one (437 on a US system, while the ANSI one is 1252).
#include <climits>
#include <string>

#include "setup_error.h"
#include "wide_text.h"
#include "win32_platform.h"

namespace setup {

std::string Win32Platform::toBatchCodePage(const std::string& ansiText) {
    if (ansiText.empty()) return {};
    if (ansiText.size() > static_cast<std::size_t>(INT_MAX)) throw batchCodePageError(ansiText);
    const int ansiLength = static_cast<int>(ansiText.size());

    int wideLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansiText.data(), ansiLength, nullptr, 0);
    if (wideLength <= 0) throw batchCodePageError(ansiText);
    win::WideText wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansiText.data(), ansiLength, &wide[0], wideLength);

    // Without WC_NO_BEST_FIT_CHARS Windows quietly swaps a missing letter for a
    // look-alike ("ŕ" -> "r"), and the script would name another file. With a
    // UTF-8 OEM code page every character fits, and those flags are refused.
    const UINT oem = GetOEMCP();
    const bool utf8 = oem == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;

    int oemLength = WideCharToMultiByte(oem, flags, wide.data(), wideLength, nullptr, 0, nullptr, usedDefaultOut);
    if (oemLength <= 0 || usedDefault) throw batchCodePageError(ansiText);
    std::string result(static_cast<std::size_t>(oemLength), '\0');
    WideCharToMultiByte(oem, flags, wide.data(), wideLength, &result[0], oemLength, nullptr, usedDefaultOut);
    if (usedDefault) throw batchCodePageError(ansiText);
    return result;
}

}  // namespace setup

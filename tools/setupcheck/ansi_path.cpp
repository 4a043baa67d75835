#include "ansi_path.h"

#include "code_page_text.h"

#ifdef _WIN32
#include <windows.h>

#include "wide_text.h"
#endif

namespace setupcheck {

#ifdef _WIN32

std::filesystem::path hostPath(const std::string& ansiText) {
    const setup::win::WideText wide = setup::win::ansiToWide(ansiText);
    return std::filesystem::path(wide.begin(), wide.end());
}

std::string ansiText(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // No best fit: a character the code page lacks must not turn into a
    // look-alike that names another file.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int narrowSize = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, narrow.data(), narrowSize, nullptr, nullptr);
    return narrow;
}

#else

// Linux names are UTF-8 by convention: the manifest's code-page text is
// matched to them in that form. Text that converts neither way stays bytes.
std::filesystem::path hostPath(const std::string& ansiText) {
    return std::filesystem::path(codePageToUtf8(ansiText).value_or(ansiText));
}

std::string ansiText(const std::filesystem::path& path) {
    const std::string& name = path.native();
    if (!isUtf8WithNonAscii(name)) return name;
    return utf8ToCodePage(name).value_or(name);
}

#endif

}  // namespace setupcheck

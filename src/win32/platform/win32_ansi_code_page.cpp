#include "win32_ansi_code_page.h"

namespace setup {

namespace {

// The character in the code page's bytes, or "" when it has none (no
// look-alike stands in for it).
std::string bytesOf(UINT codePage, wchar_t character) {
    // A UTF-8 code page has every character and refuses these flags.
    const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
    BOOL usedDefault = FALSE;
    char bytes[8];
    const int length = WideCharToMultiByte(codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                           sizeof bytes, nullptr, utf8 ? nullptr : &usedDefault);
    if (length <= 0 || usedDefault) return {};
    return std::string(bytes, static_cast<std::size_t>(length));
}

}  // namespace

Win32AnsiCodePage::Win32AnsiCodePage(UINT codePage) {
    for (unsigned byte = 0; byte < lead_.size(); ++byte)
        lead_[byte] = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE;
    const wchar_t superscripts[] = {L'\u00B9', L'\u00B2', L'\u00B3'};
    for (std::size_t digit = 0; digit < superscripts_.size(); ++digit)
        superscripts_[digit] = bytesOf(codePage, superscripts[digit]);
}

std::string Win32AnsiCodePage::superscriptDigit(int digit) const {
    return digit >= 1 && digit <= 3 ? superscripts_[static_cast<std::size_t>(digit - 1)] : std::string();
}

}  // namespace setup

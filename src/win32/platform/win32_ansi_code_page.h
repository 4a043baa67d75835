#pragma once
// The system's ANSI code page as the path rules need it, read from Windows
// once: which bytes lead a double-byte character, and how superscript one,
// two and three are written.
#include <windows.h>

#include <array>
#include <string>

#include "ansi_code_page.h"

namespace setup {

class Win32AnsiCodePage final : public AnsiCodePage {
public:
    // CP_ACP: the code page the 8-bit "A" functions use.
    explicit Win32AnsiCodePage(UINT codePage = CP_ACP);

    bool isLeadByte(unsigned char byte) const override { return lead_[byte]; }
    std::string superscriptDigit(int digit) const override;

private:
    std::array<bool, 256> lead_{};
    std::array<std::string, 3> superscripts_;
};

}  // namespace setup

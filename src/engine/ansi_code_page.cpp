#include "ansi_code_page.h"

#include <array>
#include <utility>

namespace setup {

namespace {

// A code page given by its lead-byte ranges and its superscript digits.
class TableCodePage final : public AnsiCodePage {
public:
    TableCodePage(std::initializer_list<std::pair<unsigned char, unsigned char>> leadRanges,
                  std::array<std::string, 3> superscripts)
        : superscripts_(std::move(superscripts)) {
        for (const auto& [first, last] : leadRanges)
            for (unsigned byte = first; byte <= last; ++byte) lead_[byte] = true;
    }

    bool isLeadByte(unsigned char byte) const override { return lead_[byte]; }
    std::string superscriptDigit(int digit) const override {
        return digit >= 1 && digit <= 3 ? superscripts_[static_cast<std::size_t>(digit - 1)] : std::string();
    }

private:
    std::array<bool, 256> lead_{};
    std::array<std::string, 3> superscripts_;
};

const AnsiCodePage* current = nullptr;

}  // namespace

const AnsiCodePage& codePage1252() {
    static const TableCodePage page({}, {"\xB9", "\xB2", "\xB3"});
    return page;
}

const AnsiCodePage& codePage932() {
    static const TableCodePage page({{0x81, 0x9F}, {0xE0, 0xFC}}, {"", "", ""});
    return page;
}

const AnsiCodePage& codePage65001() {
    // Every byte of a UTF-8 character past the first is 80-BF: none is ever
    // taken for an ASCII character, so no byte needs to be read as a lead.
    static const TableCodePage page({}, {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"});
    return page;
}

const AnsiCodePage& ansiCodePage() { return current ? *current : codePage1252(); }

void setAnsiCodePage(const AnsiCodePage& codePage) { current = &codePage; }

}  // namespace setup

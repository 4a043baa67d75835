#pragma once
// What the path rules need to know of the ANSI code page that 8-bit paths are
// written in. In a double-byte code page (932, 936, 949, 950) a lead byte
// starts a two-byte character whose second byte may be the code of "\" or of
// a letter: such a byte is never a separator, a dot or part of a device name.
#include <string>

namespace setup {

class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // True when the byte starts a two-byte character.
    virtual bool isLeadByte(unsigned char byte) const = 0;
    // The bytes of superscript one, two or three (digit 1 to 3) in this code
    // page, "" where it has no such character. Windows counts "COM¹" as a
    // device as much as "COM1".
    virtual std::string superscriptDigit(int digit) const = 0;
};

// Western European (1252): no lead bytes; superscripts B9, B2, B3.
const AnsiCodePage& codePage1252();
// Japanese Shift-JIS (932): lead bytes 81-9F and E0-FC; no superscripts.
const AnsiCodePage& codePage932();
// UTF-8 as the system's code page (65001, "Beta: use Unicode UTF-8"): no
// lead bytes in the rules' sense, since no byte of a multi-byte character is
// below 0x80; superscripts C2 B9, C2 B2, C2 B3.
const AnsiCodePage& codePage65001();

// The code page of the running process, which every rule uses unless given
// another: 1252 until the program entry hands in the system's own.
const AnsiCodePage& ansiCodePage();
// The object must live as long as the rules may use it.
void setAnsiCodePage(const AnsiCodePage& codePage);

// Sets the process's code page for a scope and gives the earlier one back
// after it (tests under 932).
class ScopedAnsiCodePage {
public:
    explicit ScopedAnsiCodePage(const AnsiCodePage& codePage) : earlier_(ansiCodePage()) { setAnsiCodePage(codePage); }
    ~ScopedAnsiCodePage() { setAnsiCodePage(earlier_); }
    ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
    ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

private:
    const AnsiCodePage& earlier_;
};

}  // namespace setup

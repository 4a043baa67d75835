#pragma once
// The entries the one entry rule refuses and accepts. Setup.exe's engine tests
// and setupcheck's tests both run this table, so the two can never drift apart.
#include <string>
#include <vector>

#include "entry_rules.h"

namespace setup::testing {

struct EntryRuleCase {
    std::string entry;
    EntryProblem problem;
};

inline const std::vector<EntryRuleCase>& entryRuleCases() {
    using P = EntryProblem;
    static const std::vector<EntryRuleCase> cases = {
        // Accepted: plain names, sub-paths, dots that are part of a name.
        {"Demo.exe", P::None},
        {"help\\Demo.hlp", P::None},
        {"help/Demo.hlp", P::None},
        {"a\\b\\c.txt", P::None},
        {".hidden", P::None},
        {"Demo..exe", P::None},
        {"..Demo", P::None},
        {"x...", P::None},
        {" Demo.exe ", P::None},
        {"CONSOLE.txt", P::None},   // only the whole base name is a device
        {"COM10", P::None},
        {"COM0", P::None},
        {"LPT", P::None},
        {"NULL.dll", P::None},
        {"a.NUL", P::None},         // the extension is no device
        {"caf\xe9.txt", P::None},
        {"del\x7f.txt", P::None},   // DEL is no control character on Windows
        // Drives, roots, shares, streams.
        {"C:\\Windows\\win.ini", P::Colon},
        {"C:win.ini", P::Colon},
        {"Demo.exe:stream", P::Colon},
        {"Demo.exe::$DATA", P::Colon},
        {"\\Windows\\win.ini", P::FromRoot},
        {"/etc/passwd", P::FromRoot},
        {"\\\\server\\share\\x", P::FromRoot},
        // Climbing out, however it is spelt.
        {"..", P::ParentFolder},
        {"..\\Windows\\win.ini", P::ParentFolder},
        {"sub\\..\\..\\x", P::ParentFolder},
        {"sub/../x", P::ParentFolder},
        {"...\\x", P::ParentFolder},
        {". .\\x", P::ParentFolder},
        {".. \\x", P::ParentFolder},
        // Devices: any case, any extension, trailing dots or spaces, any component.
        {"NUL", P::DeviceName},
        {"NUL.txt", P::DeviceName},
        {"nul.tar.gz", P::DeviceName},
        {"con", P::DeviceName},
        {"Prn.log", P::DeviceName},
        {"AUX", P::DeviceName},
        {"COM1", P::DeviceName},
        {"com9.dat", P::DeviceName},
        {"LPT1", P::DeviceName},
        {"lpt9", P::DeviceName},
        {"CONIN$", P::DeviceName},
        {"conout$.txt", P::DeviceName},
        {"NUL.", P::DeviceName},
        {"NUL ", P::DeviceName},
        {"CON .txt", P::DeviceName},
        {"docs\\COM1\\x.txt", P::DeviceName},
        {"docs\\aux", P::DeviceName},
        // Control characters.
        {"read\tme.txt", P::ControlCharacter},
        {"a\x1b[2Jb", P::ControlCharacter},
        {"Demo.exe\x1a", P::ControlCharacter},
        {std::string("a\0b", 3), P::ControlCharacter},
        // Length.
        {"", P::Empty},
        {std::string(kLongestWindowsPath, 'a'), P::None},
        {std::string(kLongestWindowsPath + 1, 'a'), P::TooLong},
    };
    return cases;
}

}  // namespace setup::testing

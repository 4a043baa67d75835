#pragma once
// The paths the Windows path rules refuse and accept, under code page 1252,
// under 932 (where a byte of 0x5C or a letter may be the second byte of a
// character) and under 65001 (UTF-8 as the system's code page: as 1252 but
// for the superscript digits, which are two bytes there). Setup.exe's engine tests and setupcheck's tests both run this
// table, so the two can never drift apart.
#include <string>
#include <vector>

#include "path_rules.h"

namespace setup::testing {

// Which rule a row is for.
enum class PathRule { Entry, InstallFolder, Name };

struct PathRuleCase {
    PathRule rule;
    std::string path;
    PathProblem under1252;
    PathProblem under932;
    PathProblem under65001;
    PathRuleCase(PathRule r, std::string p, PathProblem all)
        : rule(r), path(std::move(p)), under1252(all), under932(all), under65001(all) {}
    PathRuleCase(PathRule r, std::string p, PathProblem cp1252, PathProblem cp932)
        : rule(r), path(std::move(p)), under1252(cp1252), under932(cp932), under65001(cp1252) {}
    PathRuleCase(PathRule r, std::string p, PathProblem cp1252, PathProblem cp932, PathProblem cp65001)
        : rule(r), path(std::move(p)), under1252(cp1252), under932(cp932), under65001(cp65001) {}

    PathProblem expected(const AnsiCodePage& codePage) const {
        if (&codePage == &codePage932()) return under932;
        return &codePage == &codePage65001() ? under65001 : under1252;
    }
};

// "cp1252", "cp932" or "cp65001", for test names.
inline const char* codePageName(const AnsiCodePage& codePage) {
    if (&codePage == &codePage932()) return "cp932";
    return &codePage == &codePage65001() ? "cp65001" : "cp1252";
}

inline PathProblem problemUnder(PathRule rule, const std::string& path, const AnsiCodePage& codePage) {
    switch (rule) {
        case PathRule::Entry:
            return entryProblem(path, codePage);
        case PathRule::InstallFolder:
            return installFolderProblem(path, codePage);
        case PathRule::Name:
            return nameProblem(path, codePage);
    }
    return PathProblem::None;
}

inline const std::vector<PathRuleCase>& pathRuleCases() {
    using P = PathProblem;
    using R = PathRule;
    static const std::vector<PathRuleCase> cases = {
        // Accepted: plain names, sub-paths, dots that are part of a name.
        {R::Entry, "Demo.exe", P::None},
        {R::Entry, "help\\Demo.hlp", P::None},
        {R::Entry, "help/Demo.hlp", P::None},
        {R::Entry, "a\\b\\c.txt", P::None},
        {R::Entry, ".hidden", P::None},
        {R::Entry, "Demo..exe", P::None},
        {R::Entry, "..Demo", P::None},
        {R::Entry, "x...", P::None},
        {R::Entry, " Demo.exe ", P::None},
        {R::Entry, "CONSOLE.txt", P::None},   // only the whole base name is a device
        {R::Entry, "COM10", P::None},
                {R::Entry, "LPT", P::None},
        {R::Entry, "NULL.dll", P::None},
        {R::Entry, "a.NUL", P::None},         // the extension is no device
        {R::Entry, "caf\xe9.txt", P::None},
        {R::Entry, "del\x7f.txt", P::None},   // DEL is no control character on Windows
        // Drives, roots, shares, streams.
        {R::Entry, "C:\\Windows\\win.ini", P::Colon},
        {R::Entry, "C:win.ini", P::Colon},
        {R::Entry, "Demo.exe:stream", P::Colon},
        {R::Entry, "Demo.exe::$DATA", P::Colon},
        {R::Entry, "\\Windows\\win.ini", P::FromRoot},
        {R::Entry, "/etc/passwd", P::FromRoot},
        {R::Entry, "\\\\server\\share\\x", P::FromRoot},
        // Climbing out, however it is spelt.
        {R::Entry, "..", P::ParentFolder},
        {R::Entry, "..\\Windows\\win.ini", P::ParentFolder},
        {R::Entry, "sub\\..\\..\\x", P::ParentFolder},
        {R::Entry, "sub/../x", P::ParentFolder},
        {R::Entry, "...\\x", P::ParentFolder},
        {R::Entry, ". .\\x", P::ParentFolder},
        {R::Entry, ".. \\x", P::ParentFolder},
        // Devices: any case, any extension, trailing dots or spaces, any component.
        {R::Entry, "NUL", P::DeviceName},
        {R::Entry, "NUL.txt", P::DeviceName},
        {R::Entry, "nul.tar.gz", P::DeviceName},
        {R::Entry, "con", P::DeviceName},
        {R::Entry, "Prn.log", P::DeviceName},
        {R::Entry, "AUX", P::DeviceName},
        {R::Entry, "COM1", P::DeviceName},
        {R::Entry, "com9.dat", P::DeviceName},
        {R::Entry, "LPT1", P::DeviceName},
        {R::Entry, "lpt9", P::DeviceName},
        {R::Entry, "COM0", P::DeviceName},
        {R::Entry, "lpt0.txt", P::DeviceName},
        // Superscript one in 1252; a katakana in 932; a stray byte in UTF-8.
        {R::Entry, "COM\xb9", P::DeviceName, P::None, P::None},
        {R::Entry, "lpt\xb2.log", P::DeviceName, P::None, P::None},
        {R::Entry, "COM\xb3", P::DeviceName, P::None, P::None},
        // Superscript one, two and three in UTF-8; other characters elsewhere.
        {R::Entry, "COM\xc2\xb9", P::None, P::None, P::DeviceName},
        {R::Entry, "lpt\xc2\xb2.log", P::None, P::None, P::DeviceName},
        {R::Entry, "COM\xc2\xb3", P::None, P::None, P::DeviceName},
        {R::Entry, "COM\xc2\xb9\xc2\xb9", P::None},
        {R::Entry, "COM\xb4", P::None},
        {R::Entry, "COM\xb9\xb9", P::None},
        {R::Entry, "CONIN$", P::DeviceName},
        {R::Entry, "conout$.txt", P::DeviceName},
        {R::Entry, "NUL.", P::DeviceName},
        {R::Entry, "NUL ", P::DeviceName},
        {R::Entry, "CON .txt", P::DeviceName},
        {R::Entry, "docs\\COM1\\x.txt", P::DeviceName},
        {R::Entry, "docs\\aux", P::DeviceName},
        // Control characters.
        {R::Entry, "read\tme.txt", P::ControlCharacter},
        {R::Entry, "a\x1b[2Jb", P::ControlCharacter},
        {R::Entry, "Demo.exe\x1a", P::ControlCharacter},
        {R::Entry, std::string("a\0b", 3), P::ControlCharacter},
        // Length.
        {R::Entry, "", P::Empty},
        {R::Entry, std::string(kLongestWindowsPath - 1, 'a'), P::None},
        {R::Entry, std::string(kLongestWindowsPath, 'a'), P::TooLong},
        // Double-byte characters whose second byte is "\\" or "|" (932: 0x95 0x5C, 0x83 0x7C).
        {R::Entry, "\x95\x5c..\\x.txt", P::ParentFolder, P::None},
        {R::Entry, "\x95\x5c" "CON", P::DeviceName, P::None},
        {R::Entry, "\x95\x5c", P::None},
        {R::Entry, "\x81", P::None},  // a lead byte with nothing after it stands alone
        // Install folders: a drive or share root and a folder below it.
        {R::InstallFolder, "C:\\Program Files\\Demo\\", P::None},
        {R::InstallFolder, "C:/Apps/Demo/", P::None},
        {R::InstallFolder, "c:\\Demo", P::None},
        {R::InstallFolder, "\\\\server\\share\\Demo\\", P::None},
        {R::InstallFolder, "//server/share/Demo", P::None},
        {R::InstallFolder, "C:\\Apps\\\x95\x5c", P::None},
        {R::InstallFolder, "C:\\Apps\\\x95\x5c..\\", P::ParentFolder, P::None},
        {R::InstallFolder, "", P::NoRoot},
        {R::InstallFolder, "Demo\\", P::NoRoot},
        {R::InstallFolder, "\\Demo\\", P::NoRoot},
        {R::InstallFolder, "C:Demo\\", P::NoRoot},
        {R::InstallFolder, "1:\\Demo\\", P::NoRoot},
        {R::InstallFolder, "\\\\.\\PhysicalDrive0\\x", P::NoRoot},
        {R::InstallFolder, "\\\\?\\C:\\Demo", P::NoRoot},
        {R::InstallFolder, "\\\\server\\share", P::NoRoot},
        {R::InstallFolder, "\\\\server\\\\Demo", P::NoRoot},
        {R::InstallFolder, "C:\\", P::RootOnly},
        {R::InstallFolder, "C:\\\\", P::RootOnly},
        {R::InstallFolder, "\\\\server\\share\\", P::RootOnly},
        {R::InstallFolder, "C:\\Demo\\..\\", P::ParentFolder},
        {R::InstallFolder, "C:\\.\\", P::ParentFolder},
        {R::InstallFolder, "C:/Demo/. ./", P::ParentFolder},
        {R::InstallFolder, "C:\\Apps\\ ", P::ParentFolder},
        {R::InstallFolder, "C:\\Apps/  /Demo\\", P::ParentFolder},
        {R::InstallFolder, "C:\\App", P::None},
        {R::InstallFolder, "d:/Apps/Demo/", P::None},
        {R::InstallFolder, "C:", P::NoRoot},
        {R::InstallFolder, "\\\\server\\", P::NoRoot},
        {R::InstallFolder, "\\\\.\\PhysicalDrive0\\x\\", P::NoRoot},
        {R::InstallFolder, "C:\\Program Files\\..\\", P::ParentFolder},
        {R::InstallFolder, "C:\\App\\...\\x\\", P::ParentFolder},
        {R::InstallFolder, "C:\\Demo\x1a", P::ControlCharacter},
        {R::InstallFolder, "C:\\Demo:x\\", P::Colon},
        {R::InstallFolder, "C:\\De\tmo\\", P::ControlCharacter},
        {R::InstallFolder, "C:\\" + std::string(kLongestInstallFolder - 3, 'a'), P::None},
        {R::InstallFolder, "C:\\" + std::string(kLongestInstallFolder - 2, 'a'), P::TooLong},
        // Single names: what Windows refuses or changes.
        {R::Name, "Demo.exe", P::None},
        {R::Name, " leading space", P::None},
        {R::Name, "a..b", P::None},
        {R::Name, "", P::Empty},
        {R::Name, "a<b", P::ReservedCharacter},
        {R::Name, "a|b", P::ReservedCharacter},
        {R::Name, "a\\b", P::ReservedCharacter},
        {R::Name, "a/b", P::ReservedCharacter},
        {R::Name, "\x83\x7c", P::ReservedCharacter, P::None},
        {R::Name, "a\x01", P::ControlCharacter},
        {R::Name, "name.", P::TrailingDotOrSpace},
        {R::Name, "name ", P::TrailingDotOrSpace},
        {R::Name, "LPT0.txt", P::DeviceName},
        {R::Name, "com\xb9", P::DeviceName, P::None, P::None},
        {R::Name, "com\xc2\xb9", P::None, P::None, P::DeviceName},
    };
    return cases;
}

}  // namespace setup::testing

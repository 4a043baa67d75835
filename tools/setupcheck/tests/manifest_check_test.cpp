// Small broken packages against the findings they must produce, and no others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "display_text.h"
#include "finding_ids.h"
#include "finding_output.h"
#include "path_rule_cases.h"
#include "manifest_check.h"
#include "package_fixture.h"
#include "package_folder.h"
#include "settings_check.h"

namespace setupcheck {
namespace {

using testing::crlfLines;
using testing::TemporaryPackage;

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// One finding a case must produce. `fragment` need only occur somewhere in the text, so a row can
// quote just the part it is about.
struct Expected {
    std::size_t line;
    Severity severity;
    std::string fragment;
};

// One row of the table: the files to write, as path and bytes, and the full list of findings in
// the order checkPackage reports them. `name` becomes part of the test's name, so it must be
// unique and made of letters and digits without spaces.
struct PackageCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<Expected> findings;
};

// This folder is 22 characters long, a length that the rows about paths of 259 and 260 characters
// build on. It ends in a backslash and lies below Program Files, so it brings no finding of its
// own.
const char* const kInstallDir = "C:\\Program Files\\Demo\\";

// A manifest for the demo files below, with the given lines after the header.
std::string demoManifest(const std::string& count, std::initializer_list<std::string> entries) {
    std::string text = crlfLines({"Demo 1.0", "Demo", kInstallDir, count});
    for (const std::string& entry : entries) text += entry + "\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> demoPackage(const std::string& manifest) {
    return {{"Setup.ini", manifest}, {"Demo/demo.exe", "MZ"}, {"Demo/readme.txt", "hello"}};
}

// Both lists are taken by value, so a row can add files to demoPackage's result without touching
// any shared list.
std::vector<std::pair<std::string, std::string>> plus(std::vector<std::pair<std::string, std::string>> files,
                                                      std::vector<std::pair<std::string, std::string>> more) {
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

// Files beside Setup.ini, as when the program name names no folder.
std::vector<std::pair<std::string, std::string>> besideManifest(const std::string& manifest) {
    return {{"Setup.ini", manifest}, {"demo.exe", "MZ"}};
}

std::string besideWithName(const std::string& name) {
    return crlfLines({"Demo", name, kInstallDir, "1", "demo.exe"});
}

std::string withInstallDir(const std::string& dir) { return crlfLines({"Demo", "Demo", dir, "1", "demo.exe"}); }

const std::vector<PackageCase> kCases = {
    {"Clean", demoPackage(demoManifest("2", {"demo.exe", "readme.txt"})), {}},
    {"CleanWithLfOnlyAndTrailingBlankLines",
     demoPackage("Demo\nDemo\nC:\\Program Files\\Demo\\\n2\ndemo.exe\nreadme.txt\n\n\n"), {}},
    {"CleanWithHexCountAndFilesBesideTheManifest",
     besideManifest(crlfLines({"Demo", "Other", kInstallDir, "$1", "demo.exe"})), {}},
    {"CarriageReturnLineEnds", demoPackage("Demo\rDemo\rC:\\Program Files\\Demo\\\r2\rdemo.exe\rreadme.txt\r"),
     {{1, E, "Setup.ini ends its lines with CR alone: Setup.exe ends a line at LF or CR LF and drops a lone CR, so "
             "it reads the whole file as one line"}}},
    {"LoneCarriageReturnIsDroppedFromTheLine", demoPackage(demoManifest("2", {"demo\r.exe", "readme.txt"})), {}},

    // The manifest itself.
    {"NoManifest", {{"Demo/demo.exe", "MZ"}}, {{1, E, "no Setup.ini in"}}},
    {"ManifestIsAFolder", {{"Setup.ini/x", ""}}, {{1, E, "Setup.ini is not a file"}}},
    {"ManifestNameInOtherCase", {{"SETUP.INI", demoManifest("2", {"demo.exe", "readme.txt"})},
                                 {"Demo/demo.exe", "MZ"}, {"Demo/readme.txt", ""}}, {}},
    {"EmptyManifest", {{"Setup.ini", ""}}, {{1, E, "Setup.ini is empty, so line 1 (TitleText) is missing"}}},
    {"ThreeLines", {{"Setup.ini", crlfLines({"Demo", "Demo", kInstallDir})}},
     {{4, E, "only 3 lines, so line 4 (FileCount) is missing: Setup.exe reads the missing lines as empty and "
             "stops at line 4 with \"'' is not a valid integer value\""}}},
    {"FourLines", {{"Setup.ini", crlfLines({"Demo", "Demo", kInstallDir, "0"})}},
     {{5, E, "line 5 (MainExe) is missing: there is no main program to start"}}},

    // Line 4.
    {"CountNotAnInteger", demoPackage(demoManifest("2 files", {"demo.exe", "readme.txt"})),
     {{4, E, "shows \"'2 files' is not a valid integer value\""}}},
    {"CountWithTrailingSpace", demoPackage(demoManifest("2 ", {"demo.exe", "readme.txt"})),
     {{4, E, "\"'2 ' is not a valid integer value\""}}},
    {"CountTooHigh", demoPackage(demoManifest("7", {"demo.exe", "readme.txt", "readme.txt"})),
     {{4, W, "FileCount is 7 but the file list has 3 entries: the progress bar stops at 42% and then jumps"},
      {7, W, "repeats line 6"}}},
    {"CountTooLow", demoPackage(demoManifest("1", {"demo.exe", "readme.txt"})),
     {{4, W, "the progress bar is full after entry 1 and stays full for the other 1"}}},
    {"CountZero", demoPackage(demoManifest("0", {"demo.exe", "readme.txt"})),
     {{4, W, "FileCount is 0 but the file list has 2 entries: the progress bar stays empty"}}},
    {"CountNegative", demoPackage(demoManifest("-2", {"demo.exe", "readme.txt"})), {{4, W, "stays empty"}}},

    // Line 3.
    {"InstallDirWithoutBackslash",
     demoPackage(crlfLines({"Demo", "Demo", "C:\\Program Files\\App", "1", "demo.exe"})),
     {{3, E, "'C:\\Program Files\\App' does not end in '\\': names are appended to it as they are, so "
             "'C:\\Program Files\\Appdemo.exe' and 'C:\\Program Files\\AppSetup.exe' would be written beside it; "
             "Setup.exe stops loading with \"'C:\\Program Files\\App' is not a valid install folder\""}}},
    {"InstallDirRelative", besideManifest(withInstallDir("Program Files\\Demo\\")),
     {{3, E, "is not absolute: the files would go to a folder that depends on where Setup.exe is started from: "
             "Setup.exe stops loading with \"'Program Files\\Demo\\' is not a valid install folder\""}}},
    {"InstallDirOnDriveButRelative", besideManifest(withInstallDir("C:App\\")), {{3, E, "is not absolute"}}},
    {"InstallDirRootedWithoutDrive", besideManifest(withInstallDir("\\App\\")), {{3, E, "is not absolute"}}},
    {"InstallDirOnShare", besideManifest(withInstallDir("\\\\server\\share\\App\\")),
     {{3, E, "lies on another machine (a share): the files would come from and go to a server the package chose, "
             "with the administrator's credentials; Setup.exe stops loading with "
             "\"'\\\\server\\share\\App\\' is not a valid install folder\""}}},
    {"InstallDirOnShareWrittenWithSlashes", besideManifest(withInstallDir("//localhost/C$/Windows/System32/")),
     {{3, E, "lies on another machine (a share)"}}},
    {"InstallDirOutsideProgramFilesMayBeRefused", besideManifest(withInstallDir("C:\\Apps\\Demo\\")),
     {{3, W, "lies outside a \"Program Files\" folder: any user may make folders there before the install, "
             "and Setup.exe refuses one that another user can change"}}},
    {"InstallDirOutsideProgramFiles", besideManifest(withInstallDir("D:\\Apps\\Demo\\")),
     {{3, W, "lies outside a \"Program Files\" folder"}}},
    {"InstallDirInProgramFilesX86", besideManifest(withInstallDir("c:\\PROGRAM FILES (X86)\\Demo\\")), {}},
    // System folders by their usual names: refused at load, as Setup.exe
    // refuses the machine's own.
    {"InstallDirIsProgramFilesItself", besideManifest(withInstallDir("C:\\Program Files\\")),
     {{3, E, "names the system folder 'Program Files' by its usual name: Setup.exe refuses the machine's own system "
             "folders at load with \"'C:\\Program Files\\' is not a valid install folder\" and installs nothing"}}},
    {"InstallDirIsTheWindowsFolder", besideManifest(withInstallDir("c:/WINDOWS/")),
     {{3, W, "uses '/'"}, {3, E, "names the system folder 'WINDOWS'"}}},
    {"InstallDirIsSystem32", besideManifest(withInstallDir("C:\\Windows\\System32\\")),
     {{3, E, "names the system folder 'Windows'"}}},
    {"InstallDirInsideTheWindowsFolder", besideManifest(withInstallDir("D:\\Windows\\System32\\")),
     {{3, E, "names the system folder 'Windows'"}}},
    {"InstallDirIsUsers", besideManifest(withInstallDir("C:\\Users\\")), {{3, E, "names the system folder 'Users'"}}},
    {"InstallDirIsProgramData", besideManifest(withInstallDir("C:\\ProgramData")),
     {{3, E, "does not end in '\\'"}, {3, E, "names the system folder 'ProgramData'"}}},
    {"InstallDirBelowUsersIsNoSystemFolder", besideManifest(withInstallDir("C:\\Users\\Ann\\Demo\\")),
     {{3, W, "lies outside"}}},
    {"InstallDirDriveRoot", besideManifest(withInstallDir("C:\\")),
     {{3, E, "is the root of a drive or share, or no folder below one: Setup.exe stops loading"}}},
    {"InstallDirShareRoot", besideManifest(withInstallDir("\\\\server\\share\\")), {{3, E, "is the root"}}},
    {"InstallDirClimbsBackToTheRoot", besideManifest(withInstallDir("C:\\Program Files\\..\\")),
     {{3, E, "holds a folder of dots"}}},
    {"InstallDirTooLong", besideManifest(withInstallDir("C:\\Program Files\\" + std::string(240, 'a') + "\\")),
     {{3, E, "is 258 characters long, more than the 248 that the folder functions take"}}},
    {"InstallDirWithAControlCharacter", besideManifest(withInstallDir("C:\\Program Files\\De\tmo\\")),
     {{3, E, "holds a control character"}}},
    // Windows drops the space: Setup.exe installs into C:\Program Files\App.
    {"InstallDirFolderEndsInSpace", besideManifest(withInstallDir("C:\\Program Files\\App \\")),
     {{3, W, "holds the folder name 'App ', which ends in a space, which Windows drops from names: Setup.exe "
             "installs into 'C:\\Program Files\\App\\'"}}},
    {"InstallDirFolderWithAReservedCharacter", besideManifest(withInstallDir("C:\\Program Files\\A?B\\")),
     {{3, E, "holds a folder name Windows refuses: 'A?B' holds the character '?'"}}},
    {"InstallDirWithForwardSlashes", besideManifest(withInstallDir("C:/Program Files/App/")), {{3, W, "uses '/'"}}},
    {"InstallDirBlank", besideManifest(withInstallDir("")),
     {{3, E, "InstallDir is blank: Setup.exe stops loading with \"'' is not a valid install folder\""}}},

    // Line 2.
    // Setup.exe takes any program name; one Windows would change costs the
    // shortcuts, and the files come from beside Setup.exe.
    {"ProgramNameWithColon", besideManifest(besideWithName("Demo: Pro")),
     {{2, W, "ProgramName 'Demo: Pro' is not a name Windows keeps as written (it holds the character ':'): "
             "Setup.exe installs without any shortcut (no Uninstall shortcut either) and copies the files from "
             "beside Setup.exe"}}},
    {"ProgramNameReserved", besideManifest(besideWithName("aux")), {{2, W, "is the reserved device name AUX"}}},
    {"ProgramNameTrailingDot", besideManifest(besideWithName("Demo.")), {{2, W, "ends in a dot"}}},
    {"ProgramNameTrailingSpace", besideManifest(besideWithName("Demo ")),
     {{2, W, "(it ends in a space, which Windows drops from names): Setup.exe installs without any shortcut"}}},
    {"ProgramNameEmpty", besideManifest(besideWithName("")), {{2, W, "ProgramName '' is not a name Windows keeps"}}},
    {"SourceFolderInOtherCase",
     {{"Setup.ini", demoManifest("2", {"demo.exe", "readme.txt"})}, {"DEMO/demo.exe", ""}, {"DEMO/readme.txt", ""}},
     {}},

    // Where the file list ends.
    {"BlankLineEndsTheList", demoPackage(demoManifest("2", {"demo.exe", "", "readme.txt", " ", "more.dll"})),
     {{4, W, "FileCount is 2 but the file list has 1 entry"},
      {7, W, "ends at the blank line 6, so this line (and 1 more line after it) is never installed"}}},
    {"CtrlZLineEndsTheList", demoPackage(demoManifest("2", {"demo.exe", "\x1a", "readme.txt"})),
     {{4, W, "has 1 entry"}, {7, W, "ends at the blank line 6, so this line is never installed"}}},
    {"MainExeBlank", demoPackage(demoManifest("1", {"   ", "demo.exe"})),
     {{4, W, "has 0 entries"},
      {5, E, "line 5 (MainExe) is blank"},
      {6, W, "ends at the blank line 5"}}},

    // Entries.
    {"SourceFileMissing", demoPackage(demoManifest("2", {"demo.exe", "gone.dll"})),
     {{6, E, "source file 'gone.dll' is missing from"}}},
    {"SourceFileInOtherCase", demoPackage(demoManifest("2", {"DEMO.EXE", "ReadMe.TXT"})), {}},
    {"SourceNamesAFolder", plus(demoPackage(demoManifest("2", {"demo.exe", "docs"})), {{"Demo/docs/a.txt", ""}}),
     {{6, E, "entry 'docs' is a folder in"}}},
    // 22 characters of InstallDir and 238 of entry make 260: past what the 8-bit file functions take.
    {"EntryMakesAPathOf260Characters",
     plus(demoPackage(demoManifest("2", {"demo.exe", std::string(238, 'n')})), {{"Demo/" + std::string(238, 'n'), ""}}),
     {{6, W, "makes a source path of"},
      {6, E, "makes a path of 260 characters with InstallDir, 260 or more: Setup.exe cannot copy it"}}},
    {"EntryMakesAPathOf259Characters",
     plus(demoPackage(demoManifest("2", {"demo.exe", std::string(237, 'n')})), {{"Demo/" + std::string(237, 'n'), ""}}),
     {{6, W, "makes a source path of"}}},
    {"EntriesWithTheSetupsOwnNames",
     plus(demoPackage(demoManifest("4", {"demo.exe", "setup.INI", "SETUP.exe", "~setup.TMP"})),
          {{"Demo/setup.INI", ""}, {"Demo/SETUP.exe", ""}, {"Demo/~setup.TMP", ""}}),
     {{6, E, "'setup.INI' is the setup's own name: Setup.exe keeps its own Setup.ini there, never copies this entry "
             "and reports it as not copied"},
      {7, E, "'SETUP.exe' is the setup's own name"},
      {8, E, "'~setup.TMP' is the setup's own name: Setup.exe writes each file under it before moving it into place"}}},
    {"EntryInSubFolder", plus(demoPackage(demoManifest("2", {"demo.exe", "docs\\a.txt"})), {{"Demo/docs/a.txt", ""}}),
     {{6, E, "entry 'docs\\a.txt' lies in a sub-folder: Setup.exe creates no folder below InstallDir"}}},
    {"EntryWithAnEmptyPart", plus(demoPackage(demoManifest("2", {"demo.exe", "docs\\"})), {{"Demo/docs/a", ""}}),
     {{6, E, "lies in a sub-folder"}, {6, E, "entry 'docs\\' has an empty part"}}},
    {"EntriesLeavingTheFolder",
     demoPackage(demoManifest("5", {"demo.exe", "..\\readme.txt", "C:\\boot.ini", "\\x.dll", "readme.txt:s"})),
     {{6, E, "entry '..\\readme.txt' reaches outside the folder"},
      {7, E, "entry 'C:\\boot.ini' reaches outside"},
      {8, E, "entry '\\x.dll' reaches outside"},
      {9, E, "entry 'readme.txt:s' reaches outside"}}},
    {"DuplicateApartFromCaseAndSlash",
     plus(demoPackage(demoManifest("4", {"demo.exe", "readme.txt", "README.TXT", "d/a.txt"})),
          {{"Demo/d/a.txt", ""}}),
     {{7, W, "entry 'README.TXT' repeats line 6"}, {8, E, "lies in a sub-folder"}}},
    {"NamesWindowsRefuses",
     plus(demoPackage(demoManifest("4", {"demo.exe", "LPT1", "nul.txt", "a?b.txt"})),
          {{"Demo/LPT1", ""}, {"Demo/nul.txt", ""}, {"Demo/a?b.txt", ""}}),
     {{6, E, "'LPT1' is not a name Windows accepts: it is the reserved device name LPT1"},
      {7, E, "it is the reserved device name NUL"},
      {8, E, "it holds the character '?'"}}},
    // Windows drops trailing dots and spaces and resolves ".\": Setup.exe
    // copies and deletes the file of the name that remains.
    {"NamesWindowsResolves",
     plus(demoPackage(demoManifest("5", {"demo.exe", "License.txt.", "readme.txt ", ".\\Notes.txt", ". \\x.dll"})),
          {{"Demo/License.txt", ""}, {"Demo/Notes.txt", ""}, {"Demo/x.dll", ""}}),
     {{6, W, "entry 'License.txt.' is not the name written on disk: Windows drops a trailing dot or space and a "
             "'.\\' part, so Setup.exe installs and uninstalls it as 'License.txt'"},
      {7, W, "as 'readme.txt'"},
      {8, W, "entry '.\\Notes.txt' is not the name written on disk"},
      {9, W, "as 'x.dll'"}}},
    {"ResolvedNamesAreLookedUpAndComparedAsWindowsResolvesThem",
     plus(demoPackage(demoManifest("4", {"demo.exe", ".\\setup.ini", "readme.txt ", "README.txt"})),
          {{"Demo/setup.ini", ""}}),
     {{6, W, "is not the name written on disk"},
      {6, E, "entry '.\\setup.ini' is the setup's own name: Setup.exe keeps its own Setup.ini there"},
      {7, W, "as 'readme.txt'"},
      {8, W, "entry 'README.txt' repeats line 7"}}},
    {"EntryOfOnlyTheFolderItself", demoPackage(demoManifest("2", {"demo.exe", ".\\."})),
     {{6, E, "names the folder itself, no file"}}},
    {"ControlCharacterInEntry", demoPackage(demoManifest("2", {"demo.exe", "read\tme.txt"})),
     {{6, E, "it holds the control character '\\x09'"}}},
    // Encodings: the manifest in code page 1252, names on disk as bytes or UTF-8.
    {"Cp1252TextAndNames",
     plus(demoPackage(crlfLines({"D\xe9mo", "Demo", kInstallDir, "3", "demo.exe", "caf\xe9.txt", "Caf\xe9.doc"})),
          {{"Demo/caf\xe9.txt", ""}, {"Demo/Caf\xc3\xa9.doc", ""}}),
     {{1, W, "TitleText 'D\xc3\xa9mo' (and 2 more lines with such text) reads right only on a machine whose ANSI "
             "code page is 1252: on one set to another, such as 65001 (UTF-8), Setup.exe shows other characters"}}},
    {"Utf8TextIsWhatWindowsMisreads",
     plus(demoPackage(crlfLines({"Tool \xc3\xa9" "dition", "Demo", kInstallDir, "2", "demo.exe", "Caf\xc3\xa9.txt"})),
          {{"Demo/Caf\xc3\xa9.txt", ""}}),
     {{1, W, "TitleText 'Tool \xc3\xa9" "dition' is UTF-8 text: Windows reads Setup.ini in its ANSI code page (1252 "
             "here) and sees 'Tool \xc3\x83\xc2\xa9" "dition'; save Setup.ini in code page 1252, e.g. iconv -f UTF-8 -t "
             "CP1252 Setup.ini > Setup.ini.ansi"},
      {6, W, "entry 'Caf\xc3\xa9.txt' is UTF-8 text"},
      {6, E, "source file 'Caf\xc3\x83\xc2\xa9.txt' is missing"}}},
    {"ByteThatIsNoCharacterOfTheCodePage",
     plus(demoPackage(demoManifest("2", {"demo.exe", "x\x81.txt"})), {{"Demo/x\x81.txt", ""}}),
     {{6, W, "entry 'x\\x81.txt' holds the byte \\x81 (column 2), which is no character of code page 1252"}}},
    {"Utf8ByteOrderMark", demoPackage("\xEF\xBB\xBF" + demoManifest("2", {"demo.exe", "readme.txt"})),
     {{1, W, "starts with a UTF-8 byte-order mark"}}},
    {"Utf16Text", demoPackage(std::string("\xFF\xFE" "D\0e\0m\0o\0\r\0\n\0", 14)),
     {{1, E, "Setup.ini is UTF-16 text"}}},
    {"Utf16TextWithoutByteOrderMark", demoPackage(std::string("D\0e\0m\0o\0\r\0\n\0D\0e\0m\0o\0\r\0\n\0", 24)),
     {{1, E, "Setup.ini is UTF-16 text without a byte-order mark (every other byte of line 1 is NUL): Setup.exe "
             "reads 8-bit ANSI text only, so each line holds NUL bytes, and it refuses line 3"}}},
    {"Utf16TextBigEndianWithoutByteOrderMark", demoPackage(std::string("\0D\0e\0m\0o\0\r\0\n", 12)),
     {{1, E, "without a byte-order mark"}}},
    {"SameNameApartFromCase",
     plus(demoPackage(demoManifest("2", {"demo.exe", "readme.txt"})), {{"Demo/README.txt", ""}}),
     {{6, W, "match 'readme.txt' apart from case ('README.txt', 'readme.txt')"}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it, a
// failure would show the struct as raw bytes.
void PrintTo(const PackageCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenPackageTest : public ::testing::TestWithParam<PackageCase> {};

// Gives the findings as text for failure messages, one per line, so that a wrong count shows at
// once which findings were there.
std::string describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) text += formatFinding("Setup.ini", finding) + "\n";
    return text;
}

// Writes the row's files into a fresh temporary folder, checks it, and compares the findings with
// the expected ones pair by pair, in order. An additional finding fails the row just as a missing
// one does.
TEST_P(BrokenPackageTest, GivesExactlyTheExpectedFindings) {
    const PackageCase& broken = GetParam();
    TemporaryPackage package;
    for (const auto& [path, bytes] : broken.files) package.file(path, bytes);

    const CheckReport report = checkPackage(package.root());

    SCOPED_TRACE(describe(report.findings));
    // This has to be ASSERT: the loop below indexes both lists by the same `i` and would read past
    // the end of a shorter report.
    ASSERT_EQ(report.findings.size(), broken.findings.size());
    for (std::size_t i = 0; i < broken.findings.size(); ++i) {
        const Expected& expected = broken.findings[i];
        const Finding& found = report.findings[i];
        EXPECT_EQ(found.line, expected.line) << expected.fragment;
        EXPECT_EQ(found.severity, expected.severity) << expected.fragment;
        // A substring match, because some texts contain the temporary folder, whose name a row
        // cannot know.
        EXPECT_NE(found.text.find(expected.fragment), std::string::npos) << expected.fragment;
        // Beyond the row's own expectations, each id reported must be in the registered list, so a
        // new finding with an unregistered id fails here.
        const std::vector<std::string_view> known = ids::allFindingIds();
        EXPECT_NE(std::find(known.begin(), known.end(), found.id), known.end()) << found.id;
    }
}

TEST(FindingIdsTest, EveryIdIsUniqueAndAWordOfLowerCaseAndHyphens) {
    std::vector<std::string_view> known = ids::allFindingIds();
    for (const std::string_view id : known) {
        // Needed apart from the next test: find_first_not_of returns npos for an empty string, so
        // an empty id would pass it.
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string_view::npos) << id;
    }
    // adjacent_find sees only neighbours, so equal ids must be brought together by sorting first.
    std::sort(known.begin(), known.end());
    // The message after << is evaluated only when the check fails, and then adjacent_find points
    // at a real duplicate, so dereferencing it is valid.
    EXPECT_EQ(std::adjacent_find(known.begin(), known.end()), known.end()) << *std::adjacent_find(known.begin(), known.end());
}

// Beyond 100 entries the bar cannot move along the list: one warning, and the
// entries are counted for the least install time.
TEST(CheckPackageTest, ALongListGetsItsWarning) {
    // The two counts reach different warnings over the same 150 entries. 150 matches the list, so
    // progressProblem has nothing to say and the long-list warning appears. 100 does not match:
    // the step is 1, the bar is full after entry 100 and stays so for the other 50, and the
    // progress warning takes its place.
    for (const int fileCount : {150, 100}) {
        std::string manifest = crlfLines({"Demo", "Demo", kInstallDir, std::to_string(fileCount), "demo.exe"});
        TemporaryPackage package;
        package.file("Demo/demo.exe");
        // Starts at 1 because demo.exe is already the first entry, which makes 150 in all. Each
        // one gets a file, or missing-source errors would join the single finding expected.
        for (int i = 1; i < 150; ++i) {
            manifest += "f" + std::to_string(i) + ".dll\r\n";
            package.file("Demo/f" + std::to_string(i) + ".dll");
        }
        package.file("Setup.ini", manifest);
        const CheckReport report = checkPackage(package.root());
        EXPECT_EQ(report.entries, 150u);
        // ASSERT, since the lines below read findings[0].
        ASSERT_EQ(report.findings.size(), 1u) << describe(report.findings);
        EXPECT_EQ(report.findings[0].line, 4u);
        EXPECT_STREQ(report.findings[0].id, fileCount == 150 ? ids::kLongList : ids::kProgressBar);
        if (fileCount == 150) {
            EXPECT_NE(report.findings[0].text.find("150 entries, more than 100: the progress bar"), std::string::npos);
        }
    }
}

// Entries of one sub-folder that all fail the same way are shown as one line.
TEST(CheckPackageTest, FindingsOfOneKindInOneFolderAreShownAsOneLine) {
    std::string manifest = crlfLines({"Demo", "Demo", kInstallDir, "32", "demo.exe", "gone.dll"});
    for (int i = 0; i < 30; ++i) manifest += "help\\page" + std::to_string(i) + ".htm\r\n";
    TemporaryPackage package;
    package.file("Setup.ini", manifest);
    package.file("Demo/demo.exe");
    // The pages exist on disk, so each brings only the sub-folder error and not a missing-source
    // one as well.
    for (int i = 0; i < 30; ++i) package.file("Demo/help/page" + std::to_string(i) + ".htm");
    const CheckReport report = checkPackage(package.root());
    // One finding for gone.dll and 30 for the pages. The report keeps them apart; it is
    // findingLines below that joins those of one kind in one folder.
    ASSERT_EQ(report.findings.size(), 31u) << describe(report.findings);
    const std::vector<std::string> lines = findingLines("Setup.ini", report.findings);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Setup.ini:6: error: source file 'gone.dll' is missing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Setup.ini:7: error: entry 'help\\page0.htm' lies in a sub-folder"), std::string::npos);
    EXPECT_NE(lines[1].find("(and 29 more entries of the folder 'help\\' up to line 36) [entry-in-sub-folder]"),
              std::string::npos)
        << lines[1];
}

// The lambda names each test after its row, so a single row can be run by a filter on its name
// instead of an index that shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(Table, BrokenPackageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PackageCase>& info) { return info.param.name; });

// Warnings pass unless asked otherwise; errors never do.
TEST(CheckPackageTest, ExitStatusFollowsTheWorstFinding) {
    // `findings` stays empty throughout, so the test also shows that the status is taken from the
    // counters. The second argument makes warnings count: 0 becomes 1 for warnings alone, while
    // errors give 2 with or without it.
    CheckReport report;
    EXPECT_EQ(exitStatusFor(report), 0);
    EXPECT_EQ(exitStatusFor(report, true), 0);
    report.warnings = 2;
    EXPECT_EQ(exitStatusFor(report), 0);
    EXPECT_EQ(exitStatusFor(report, true), 1);
    report.errors = 1;
    EXPECT_EQ(exitStatusFor(report), 2);
    EXPECT_EQ(exitStatusFor(report, true), 2);
}

// An allowed id's warnings are left out and counted apart; its errors stay.
TEST(CheckPackageTest, AllowedWarningsAreLeftOutAndCountedApart) {
    TemporaryPackage package;
    package.file("Setup.ini", crlfLines({"Demo", "Demo", "C:\\Apps\\", "3", "demo.exe", "gone.dll", "demo.exe"}));
    package.file("Demo/demo.exe");
    const CheckReport report =
        checkPackage(package.root(), setup::kManifestName, FindingFilter{false, {ids::kEntryRepeated, ids::kSourceMissing}});
    ASSERT_EQ(report.findings.size(), 2u) << describe(report.findings);
    EXPECT_STREQ(report.findings[0].id, ids::kOutsideProgramFiles);
    EXPECT_STREQ(report.findings[1].id, ids::kSourceMissing);  // an error: reported all the same
    // The outside-Program-Files warning remains, as its id is not on the list.
    EXPECT_EQ(report.warnings, 1u);
    EXPECT_EQ(report.errors, 1u);
    // Just the repeated entry counts as allowed: the missing source is on the list too, but as an
    // error it was reported, not left out.
    EXPECT_EQ(report.allowed, 1u);
}

// Source paths are measured where a package is usually unpacked: a Downloads
// folder of a user with a 20-character name, then the package folder by its
// name and the source sub-folder. 259 characters pass, 260 do not.
TEST(CheckPackageTest, ASourcePathTooLongWhereUsuallyUnpackedIsAWarning) {
    TemporaryPackage package;
    // Built exactly as the finding prints it, with a placeholder where the user's name would be.
    // It includes the temporary folder's name, so the lengths below have to be worked out at run
    // time.
    const std::string folder = "C:\\Users\\<a 20-character name>\\Downloads\\" +
                               package.root().filename().string() + "\\Demo\\";
    // The placeholder itself is 21 characters long but stands for a name of 20, so its own length
    // is taken off and 20 is added.
    const std::size_t unpacked = folder.size() - std::string("<a 20-character name>").size() + 20;
    // Fills the path up to exactly the longest length allowed. The manifest below uses the short
    // install folder "C:\A\", so that the same names stay far from the limit on the installed
    // side.
    const std::string fits(setup::kLongestShortPath - unpacked, 'f');
    // One character more, the smallest name that must bring the warning.
    const std::string over(fits.size() + 1, 'o');
    package.file("Setup.ini", crlfLines({"Demo", "Demo", "C:\\A\\", "3", "demo.exe", fits, over}));
    // The files are created so that the entries are found and no missing-source errors appear.
    for (const std::string& name : {std::string("demo.exe"), fits, over}) package.file("Demo/" + name);
    const CheckReport report = checkPackage(package.root());
    std::vector<std::size_t> lines;
    // The install folder outside Program Files brings its own finding, so the loop picks the
    // wanted ones by id. The std::string makes it a comparison of text, not of addresses.
    for (const Finding& f : report.findings)
        if (f.id == std::string(ids::kSourcePathLong)) {
            lines.push_back(f.line);
            EXPECT_NE(f.text.find("makes a source path of 260 characters when the package is unpacked in a usual "
                                  "place, '" + folder + "': 260 or more"),
                      std::string::npos)
                << f.text;
        }
    EXPECT_EQ(lines, std::vector<std::size_t>{7}) << describe(report.findings);
}

// A name's refused character is pointed at by its column in the line.
TEST(CheckPackageTest, ARefusedCharacterHasItsColumn) {
    TemporaryPackage package;
    package.file("Setup.ini", demoManifest("3", {"demo.exe", "a?b.txt", "docs\\x|y.txt"}));
    package.file("Demo/demo.exe");
    const CheckReport report = checkPackage(package.root());
    // Pairs of line and column, taken from the entry-name findings only; the missing sources and
    // the sub-folder have ids of their own.
    std::vector<std::pair<std::size_t, std::size_t>> columns;
    for (const Finding& f : report.findings)
        if (f.id == std::string(ids::kEntryName)) columns.push_back({f.line, f.column});
    // Columns count from 1 over the whole line, not within one part of the path: "?" is the 2nd
    // character of "a?b.txt", and "|" the 7th of "docs\x|y.txt", after "docs\" and "x".
    EXPECT_EQ(columns, (std::vector<std::pair<std::size_t, std::size_t>>{{6, 2}, {7, 7}})) << describe(report.findings);
}

TEST(CheckPackageTest, FindingsAreInCompilerForm) {
    // The name is printed as it was passed in, folder included. These findings are given no
    // column, and none is printed.
    EXPECT_EQ(formatFinding("pkg/Setup.ini", {4, E, "some-id", "text"}), "pkg/Setup.ini:4: error: text [some-id]");
    EXPECT_EQ(formatFinding("Setup.ini", {9, W, "other-id", "text"}), "Setup.ini:9: warning: text [other-id]");
}

TEST(CheckPackageTest, AFolderThatIsMissingOrAFileIsAPackageError) {
    // plain.txt covers the second way to fail: a path that exists but is no folder. Both must
    // throw, because without a folder to list there is nothing that a finding could be about.
    TemporaryPackage package;
    package.file("plain.txt");
    EXPECT_THROW(checkPackage(package.root() / "absent"), PackageError);
    EXPECT_THROW(checkPackage(package.root() / "plain.txt"), PackageError);
}

TEST(CheckPackageTest, AnUnreadableManifestIsAnErrorFinding) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not hold for root";
    TemporaryPackage package;
    package.file("Setup.ini", demoManifest("1", {"demo.exe"}));
    // Only the file loses its permissions. The folder can still be listed, so Setup.ini is found
    // and it is the opening that fails, which must give a finding and not an exception. Deleting
    // the file afterwards needs rights on the folder, not on the file.
    std::filesystem::permissions(package.root() / "Setup.ini", std::filesystem::perms::none);
    const CheckReport report = checkPackage(package.root());
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_NE(report.findings[0].text.find("cannot read Setup.ini"), std::string::npos);
}

TEST(CheckPackageTest, ALineOfAnyLengthGivesAFindingOfBoundedLength) {
    TemporaryPackage package;
    package.file("Setup.ini", demoManifest("2", {"demo.exe", std::string(1 << 20, 'a')}));
    package.file("Demo/demo.exe");
    const CheckReport report = checkPackage(package.root());
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(report.findings.empty());
    // The entry is 1 << 20 = 1048576 characters long, so a text that quoted it in full would be
    // far over the bound.
    for (const Finding& finding : report.findings) EXPECT_LT(finding.text.size(), 1000u);
}

// A package whose header or list holds the path of a row of the path rules'
// table, in the place that row's rule is for.
std::string manifestFor(const setup::testing::PathRuleCase& c) {
    using R = setup::testing::PathRule;
    // Just one of the three places takes the row's path; the other two keep values without a
    // problem, so a refusal can only come from the path under test.
    const std::string name = c.rule == R::Name ? c.path : "Demo";
    const std::string dir = c.rule == R::InstallFolder ? c.path : kInstallDir;
    std::string text = "Demo\r\n" + name + "\r\n" + dir + "\r\n2\r\ndemo.exe\r\n";
    if (c.rule == R::Entry) text += c.path + "\r\n";
    return text;
}

// The finding that says Setup.exe refuses the row's path, as its rule does.
bool saysRefused(const setup::testing::PathRuleCase& c, const Finding& f) {
    using R = setup::testing::PathRule;
    // Looks for fixed wording in the text, so changing the messages in the checker means changing
    // these phrases too.
    const auto says = [&f](const char* text) { return f.text.find(text) != std::string::npos; };
    // Setup.exe takes any program name; one Windows would change costs the
    // shortcuts and the source sub-folder.
    if (c.rule == R::Name) return f.line == 2 && says("is not a name Windows keeps as written");
    // For entries and install folders a refusal is an error. A warning, such as one about a
    // dropped trailing space, means that Setup.exe goes on, so it must not count. Names were dealt
    // with above because their finding is a warning.
    if (f.severity != E) return false;
    switch (c.rule) {
        case R::Entry:
            // Either of two wordings counts as a refusal of an entry.
            return f.line == 6 && (says("Setup.exe refuses to copy or delete it") || says("Setup.exe cannot use it"));
        case R::InstallFolder:
            return f.line == 3 && says("is not a valid install folder");
        // Already answered before the switch; the case is listed so that the switch names this
        // rule too.
        case R::Name:
            return false;
    }
    return false;
}

// The parameter is a pointer to a code page, so the test dereferences it wherever the page itself
// is wanted.
class PathRuleTable : public ::testing::TestWithParam<const setup::AnsiCodePage*> {};

// The path rules' table, as Setup.exe applies it under each code page: every
// path it refuses gets a finding that says so, and no path it accepts does.
// Beyond the path rules, Setup.exe refuses an install folder on a share at load.
TEST_P(PathRuleTable, RefusesThePathsSetupExeRefuses) {
    // Set up before the loop, so that checkPackage runs under the same code page that c.expected
    // is asked about below.
    const setup::ScopedAnsiCodePage use(*GetParam());
    for (const setup::testing::PathRuleCase& c : setup::testing::pathRuleCases()) {
        // A blank line ends the list (no entry); a blank install folder or name
        // gets its own words.
        if (c.path.empty()) continue;
        // A new package for each row, so nothing written for one path can affect the next.
        TemporaryPackage package;
        package.file("Setup.ini", manifestFor(c));
        package.file("Demo/demo.exe");
        const CheckReport report = checkPackage(package.root());
        // One finding that says so is enough. Others, such as the progress warning or a missing
        // source, may stand beside it without changing the answer.
        const bool refused = std::any_of(report.findings.begin(), report.findings.end(),
                                         [&c](const Finding& f) { return saysRefused(c, f); });
        // Nor does it take one without its closing separator.
        const bool installFolder = c.rule == setup::testing::PathRule::InstallFolder;
        // c.expected covers the path rules alone, so the two further reasons to refuse an install
        // folder are worked out here and joined with "or". They are limited to install-folder
        // rows, as an entry without a closing separator is perfectly normal.
        const bool onShare = installFolder && setup::isBelowShareRoot(c.path);
        const bool unclosed = installFolder && !setup::endsWithSeparator(c.path);
        // Comparing the two truth values tests both directions at once: a refusal that the checker
        // misses and one that it invents both fail.
        EXPECT_EQ(refused, c.expected(*GetParam()) != setup::PathProblem::None || onShare || unclosed)
            << printable(c.path) << "\n" << describe(report.findings);
    }
}

// The same bytes can be read differently under each page. In 932 the second byte of a character
// may be 0x5C, the code of the backslash, and 65001 is UTF-8, where a character may take up to
// four bytes.
INSTANTIATE_TEST_SUITE_P(CodePages, PathRuleTable,
                         ::testing::Values(&setup::codePage1252(), &setup::codePage932(), &setup::codePage65001()),
                         [](const auto& info) { return setup::testing::codePageName(*info.param); });

// Line 5 is the main program: one the rule refuses stops Setup.exe's loading.
TEST(CheckPackageTest, AMainProgramTheRuleRefusesStopsTheLoad) {
    // Three different reasons to refuse: a path that climbs out of the folder, a device name that
    // stays reserved despite its extension, and an absolute path.
    for (const char* mainExe : {"..\\..\\Windows\\System32\\cmd.exe", "NUL.txt", "C:\\x.exe"}) {
        TemporaryPackage package;
        package.file("Setup.ini", demoManifest("1", {mainExe}));
        const CheckReport report = checkPackage(package.root());
        // No source file is written for these packages, yet a single finding is expected: the
        // refused name must not bring a missing-source error as well. The count of 1 matches the
        // single entry, so the progress bar adds nothing.
        ASSERT_EQ(report.findings.size(), 1u) << describe(report.findings);
        EXPECT_EQ(report.findings[0].line, 5u);
        // The fragment starts inside the quoted message and runs past its closing quote, so it
        // checks the message's end and what the finding says about it.
        EXPECT_NE(report.findings[0].text.find("is not a valid program file name\" and installs nothing"),
                  std::string::npos)
            << report.findings[0].text;
    }
}

// However many entries fail, only the first findings in line order are kept,
// and the counts still cover them all.
TEST(CheckPackageTest, KeepsTheFirstFindingsAndCountsTheRest) {
    std::string manifest = crlfLines({"Demo", "Demo", kInstallDir, "3000", "demo.exe"});
    for (int i = 1; i < 3000; ++i) manifest += "gone" + std::to_string(i) + ".dll\r\n";
    manifest += "\r\nignored\r\n";  // a warning after the blank line, late in line order
    TemporaryPackage package;
    package.file("Setup.ini", manifest);
    package.file("Demo/demo.exe");

    const CheckReport all = checkPackage(package.root());
    // The list stops at the limit, while the counters below go on: 2999 errors and 2 warnings make
    // 3001 findings, and those beyond the limit are in notKept.
    EXPECT_EQ(all.findings.size(), kKeptFindings);
    EXPECT_EQ(all.errors, 2999u);
    EXPECT_EQ(all.warnings, 2u);  // the lines after the blank one, and the long list
    EXPECT_EQ(all.notKept, 3001u - kKeptFindings);
    EXPECT_EQ(all.findings.front().line, 4u);  // the long list
    EXPECT_EQ(all.findings[1].line, 6u);
    EXPECT_EQ(all.findings.back().line, 4u + kKeptFindings);

    // With `true` the warnings are neither kept nor part of notKept, so that is worked out from
    // the 2999 errors alone. They still appear in the `warnings` counter.
    const CheckReport errors = checkPackage(package.root(), setup::kManifestName, FindingFilter{true});
    EXPECT_EQ(errors.notKept, 2999u - kKeptFindings);
    EXPECT_EQ(errors.warnings, 2u);
}

// A line longer than any Windows path gets one finding, wherever it is, with
// its whole length although the reader keeps only its start.
TEST(CheckPackageTest, ALineTooLongForAnyPathGetsOneFinding) {
    // Well past the limit, so that a length taken from a shortened copy of the line would differ
    // from the true one.
    const std::string longLine(setup::kLongestWindowsPath + 1000, 'x');
    // Rounds 1 to 6 put the long line in place of each header line and entry in turn. Round 7 puts
    // it after the end of the list, where no entry is read any more.
    for (std::size_t line = 1; line <= 7; ++line) {
        std::vector<std::string> lines = {"Demo", "Demo", kInstallDir, "2", "demo.exe", "readme.txt"};
        if (line <= lines.size()) lines[line - 1] = longLine;
        else lines.insert(lines.end(), {"", longLine});
        TemporaryPackage package;
        std::string manifest;
        for (const std::string& text : lines) manifest += text + "\r\n";
        package.file("Setup.ini", manifest);
        package.file("Demo/demo.exe");
        package.file("Demo/readme.txt");
        const CheckReport report = checkPackage(package.root());
        const std::size_t longLineNumber = line <= 6 ? line : 8;
        // Counts only errors on that line that state the full length. Findings on other lines are
        // allowed, since replacing a header line or an entry can have effects elsewhere.
        const auto aboutIt = std::count_if(report.findings.begin(), report.findings.end(),
                                           [&](const Finding& f) {
                                               return f.line == longLineNumber && f.severity == E &&
                                                      f.text.find(std::to_string(longLine.size()) + " characters") !=
                                                          std::string::npos;
                                           });
        // Exactly 1: a 0 would mean that the line went unnoticed or was measured short, a 2 that
        // several rules reported the same line's length.
        EXPECT_EQ(aboutIt, 1) << "line " << line << "\n" << describe(report.findings);
    }
}

// Any bytes as Setup.ini, and folder names made of those bytes: findings only,
// each on a line the manifest has (or the one after its last), never a crash.
TEST(CheckPackageTest, AnyBytesGiveFindingsOnRealLines) {
    // A fixed seed makes each run try the same inputs, so a failure can be repeated. The C++
    // standard fixes this generator's sequence, and plain % is used because the results of the
    // library's distributions may differ between implementations.
    std::mt19937 random(20261215);
    // The line feed appears three times to make line ends more likely, so that more inputs get
    // past the four header lines. The NUL is appended apart because it would end the literal, and
    // it keeps "\xe9\xff" in a literal of its own.
    const std::string alphabet = std::string("\r\n\n\n\x1a\t :\\/.?* aA0$x") + '\0' + "\xe9\xff";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // From 0 to 199 bytes, so an empty manifest can come up as well.
        const std::size_t size = random() % 200;
        for (std::size_t i = 0; i < size; ++i)
            bytes += (random() % 2) ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        TemporaryPackage package;
        package.file("Setup.ini", bytes);
        package.file("x/a");
        const CheckReport report = checkPackage(package.root());
        // Only a line feed ends a line here, as a lone CR does not for Setup.exe. The 1 is for the
        // text after the last line feed.
        const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        for (const Finding& finding : report.findings) {
            EXPECT_GE(finding.line, 1u);
            EXPECT_LE(finding.line, lines + 1) << finding.text;
        }
    }
}

}  // namespace
}  // namespace setupcheck

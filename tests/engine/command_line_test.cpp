/*
 * Checks the way from a raw command line to a start request in its separate steps. argumentsOf
 * drops the program name and splits the rest, splitCommandLine splits a line that has no program
 * name, and parseStartRequest turns the arguments into a mode, an attendance and options, or
 * refuses them. Two tables drive the splitting and the parsing, one test per row; the program name
 * has a test of its own because its quoting rules differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace setup {
namespace {

// One row of arguments and the request expected from them. In a row that is not valid, mode,
// allUsers, logFile and usage are mere fillers, because the test stops before comparing them.
struct RequestCase {
    const char* name;
    std::vector<std::string> arguments;
    bool valid;
    SetupMode mode;
    // Holds for refused rows too: {"/quiet", "/S"} is refused but still has to come out as Quiet.
    Attendance attendance;
    bool allUsers;
    const char* logFile;
    bool usage;
};

constexpr auto I = SetupMode::Install;
constexpr auto U = SetupMode::Uninstall;
constexpr auto C = Attendance::Clicked;
constexpr auto P = Attendance::Passive;
constexpr auto Q = Attendance::Quiet;

// Repeating a plain switch is accepted, while a second /log is refused even though each one has
// its file. When /passive and /quiet meet, the request is refused and its attendance is Quiet.
const RequestCase kRequestCases[] = {
    {"NothingOpensTheWindowWithInstall", {}, true, I, C, false, "", false},
    {"InstallAlone", {"/install"}, true, I, C, false, "", false},
    {"UninstallAloneChecksUninstall", {"/uninstall"}, true, U, C, false, "", false},
    {"QuietAloneMeansInstall", {"/quiet"}, true, I, Q, false, "", false},
    {"PassiveAloneMeansInstall", {"/passive"}, true, I, P, false, "", false},
    {"AnyCaseAndDash", {"-UNINSTALL", "/Quiet"}, true, U, Q, false, "", false},
    {"AnyOrder", {"/log", "c:\\setup.log", "/allusers", "/quiet", "/uninstall"}, true, U, Q, true, "c:\\setup.log",
     false},
    {"LogFileWithSpaces", {"/passive", "-LOG", "C:\\Logs\\my setup.log"}, true, I, P, false, "C:\\Logs\\my setup.log",
     false},
    {"TheSameSwitchTwice", {"/quiet", "/QUIET"}, true, I, Q, false, "", false},
    {"Usage", {"/?"}, true, I, C, false, "", true},
    {"UsageDash", {"-?"}, true, I, C, false, "", true},
    {"UnknownSwitch", {"/silent"}, false, I, C, false, "", false},
    {"UnknownSwitchStaysQuiet", {"/quiet", "/S"}, false, I, Q, false, "", false},
    {"NotASwitch", {"install"}, false, I, C, false, "", false},
    {"LoneSlash", {"/"}, false, I, C, false, "", false},
    {"MissingLogFile", {"/quiet", "/log"}, false, I, Q, false, "", false},
    {"BlankLogFile", {"/log", ""}, false, I, C, false, "", false},
    {"TwoLogFiles", {"/log", "a.log", "/log", "b.log"}, false, I, C, false, "", false},
    {"InstallAndUninstall", {"/install", "/uninstall"}, false, I, C, false, "", false},
    {"QuietAndPassive", {"/passive", "/quiet"}, false, I, Q, false, "", false},
    {"SwitchWithTrailingText", {"/quietly"}, false, I, C, false, "", false},
};

class StartRequestTable : public ::testing::TestWithParam<RequestCase> {};

TEST_P(StartRequestTable, GivesItsModeOrIsRefused) {
    const RequestCase& c = GetParam();
    const StartRequest request = parseStartRequest(c.arguments);
    EXPECT_EQ(request.valid, c.valid);
    EXPECT_EQ(request.attendance, c.attendance);
    // Set by the mere presence of an argument, so it is true for "install" or "/" as well, which
    // are refused.
    EXPECT_EQ(request.anySwitch, !c.arguments.empty());
    if (!c.valid) return;
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.allUsers, c.allUsers);
    EXPECT_EQ(request.logFile, c.logFile);
    EXPECT_EQ(request.usage, c.usage);
}

// The row's name becomes part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, StartRequestTable, ::testing::ValuesIn(kRequestCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> arguments;
};

// Backslashes are special only in front of a quote. In "EvenBackslashesThenQuote" the two
// backslashes give one and the quote closes the group, so b is a second argument; in
// "EscapedQuote" the single one makes the quote part of the text. An empty pair of quotes still
// gives an argument, which is how a blank log file can reach the parser.
const SplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"BlanksOnly", " \t ", {}},
    {"Blanks", "  /quiet\t/log  x.log ", {"/quiet", "/log", "x.log"}},
    {"QuotesGroup", "/log \"C:\\My Logs\\a.log\"", {"/log", "C:\\My Logs\\a.log"}},
    {"QuoteInsideAWord", "/log C:\"\\My Logs\"\\a.log", {"/log", "C:\\My Logs\\a.log"}},
    {"BackslashesBeforeNoQuoteStay", "C:\\a\\\\b", {"C:\\a\\\\b"}},
    {"EscapedQuote", "a\\\"b", {"a\"b"}},
    {"EvenBackslashesThenQuote", "\"a\\\\\" b", {"a\\", "b"}},
    {"TrailingBackslashInQuotes", "\"C:\\Logs\\\\\"", {"C:\\Logs\\"}},
    {"DoubledQuoteInQuotes", "\"a\"\"b\"", {"a\"b"}},
    {"EmptyQuoted", "/log \"\"", {"/log", ""}},
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, SplitsAsTheRunTimeDoes) {
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramName, IsLeftOutByItsOwnRules) {
    // A quoted name ends at the next quote, backslashes and all; a bare one at a blank.
    EXPECT_EQ(argumentsOf("\"C:\\Some Folder\\Setup.exe\" /quiet"), (std::vector<std::string>{"/quiet"}));
    // By the rules for arguments, the backslash would escape the quote and /quiet would be
    // swallowed into the same word. For the program name that quote ends it.
    EXPECT_EQ(argumentsOf("\"C:\\Folder\\\" /quiet"), (std::vector<std::string>{"/quiet"}));
    EXPECT_EQ(argumentsOf("Setup.exe /log \"a b.log\""), (std::vector<std::string>{"/log", "a b.log"}));
    EXPECT_EQ(argumentsOf("Setup.exe"), std::vector<std::string>{});
    EXPECT_EQ(argumentsOf("\"Setup.exe\""), std::vector<std::string>{});
}

}  // namespace
}  // namespace setup

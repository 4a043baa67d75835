// Windows name rules and the progress forecast, as tables of inputs.
#include <gtest/gtest.h>

#include "progress_forecast.h"
#include "windows_names.h"

namespace setupcheck {
namespace {

// These are near misses of the refused forms: CONFIG.SYS only begins with CON, COM has no digit,
// LPT10 has two, and nul_file does not end its reserved part at a dot. Dots and spaces count
// against a name only at its end, so "a..b" and " leading space" pass.
TEST(NameProblemTest, AcceptsOrdinaryNames) {
    for (const char* name : {"Setup.exe", "a", "My App", ".hidden", "CONFIG.SYS", "COM", "LPT10", "COM\xb4", "com1x.txt",
                             "nul_file", "a..b", " leading space"})
        EXPECT_EQ(nameProblem(name), std::nullopt) << name;
}

TEST(NameProblemTest, RefusesWhatWindowsRefusesOrChanges) {
    // Each reason is a fragment that the message must contain, not the whole message. The literal
    // "a\x01" "b" is split because \x takes every hex digit after it and would swallow the b. "Con
    // .log" shows that a space before the extension does not hide a device name.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is empty"},
        {"a<b", "holds the character '<'"},
        {"a>b", "'>'"},
        {"a:b", "':'"},
        {"a\"b", "'\"'"},
        {"a|b", "'|'"},
        {"a?b", "'?'"},
        {"a*b", "'*'"},
        {"a\x01" "b", "control character '\\x01'"},
        {"name.", "ends in a dot"},
        {"..", "ends in a dot"},
        {"name ", "ends in a space"},
        {"CON", "reserved device name CON"},
        {"con.txt", "reserved device name CON"},
        {"Con .log", "reserved device name CON"},
        {"prn", "PRN"},
        {"AUX.tar.gz", "AUX"},
        {"nul", "NUL"},
        {"COM1", "COM1"},
        {"lpt9.doc", "LPT9"},
        {"CONOUT$", "CONOUT$"},
        {"lpt0.txt", "reserved device name LPT0"},
    };
    for (const auto& [name, reason] : cases) {
        const std::optional<std::string> problem = nameProblem(name);
        // The assertion ends the test here on an empty result, since the next line dereferences
        // it.
        ASSERT_TRUE(problem.has_value()) << name;
        EXPECT_NE(problem->find(reason), std::string::npos) << name << ": " << *problem;
    }
}

TEST(ProgressForecastTest, FollowsTheCountNotTheEntries) {
    struct Case {
        std::int32_t fileCount;
        std::size_t entries;
        int step;
        int positionBeforeEnd;
        std::size_t fullAfter;
    };
    // The step is 100 / fileCount in whole numbers, and the position is step times entries, held
    // within 0 to 100. Seven files give 14, so three entries reach 42; 150 files give 0, and the
    // bar never moves. fullAfter is the entry that fills the bar, or 0 if none does: with a count
    // of 2 and 5 entries, it is 2.
    const Case cases[] = {
        {3, 3, 33, 99, 0}, {7, 3, 14, 42, 0}, {2, 3, 50, 100, 2},  {150, 3, 0, 0, 0},
        {0, 4, 0, 0, 0},   {-1, 4, -100, 0, 0}, {2, 5, 50, 100, 2}, {1, 1, 100, 100, 1},
    };
    for (const Case& c : cases) {
        const ProgressForecast forecast = forecastProgress(c.fileCount, c.entries);
        EXPECT_EQ(forecast.step, c.step) << c.fileCount;
        EXPECT_EQ(forecast.positionBeforeEnd, c.positionBeforeEnd) << c.fileCount << "/" << c.entries;
        EXPECT_EQ(forecast.fullAfter, c.fullAfter) << c.fileCount << "/" << c.entries;
    }
}

TEST(ProgressForecastTest, AMatchingPositiveCountIsNoProblem) {
    EXPECT_EQ(progressProblem(3, 3), std::nullopt);
    EXPECT_EQ(progressProblem(150, 150), std::nullopt);
    EXPECT_NE(progressProblem(3, 4)->find("overshoots on the last entry"), std::string::npos);
    // 100 / 30 is 3, and 31 entries of 3 make 93.
    EXPECT_NE(progressProblem(30, 31)->find("stops at 93%"), std::string::npos);
}

}  // namespace
}  // namespace setupcheck

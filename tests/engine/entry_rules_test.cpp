/*
 * Runs the shared table of path rules under three code pages, each row naming the rule to apply
 * and the problem expected under that page. The same rows then check isAcceptedEntry, which takes
 * no code page and so depends on the one set for the process. The last test covers isPlainName,
 * which is stricter than the entry rule: it also refuses separators and outer blanks.
 */
#include "entry_rules.h"

#include <gtest/gtest.h>

#include "path_rule_cases.h"

namespace setup {
namespace {

// Keeps failure messages readable for the very long paths: one of 300 characters is printed as its
// first 60 and three dots.
std::string shown(const std::string& path) { return path.size() > 60 ? path.substr(0, 60) + "..." : path; }

class PathRuleTable : public ::testing::TestWithParam<const AnsiCodePage*> {};

TEST_P(PathRuleTable, RefusesAndAcceptsTheSharedTable) {
    const AnsiCodePage& codePage = *GetParam();
    for (const testing::PathRuleCase& c : testing::pathRuleCases())
        EXPECT_EQ(testing::problemUnder(c.rule, c.path, codePage), c.expected(codePage)) << shown(c.path);
}

// The rules with no code page named follow the process's.
TEST_P(PathRuleTable, TheProcessCodePageIsTheDefault) {
    // Has to be in place before the first check and stay alive through the loop, as
    // isAcceptedEntry is given only the path.
    const ScopedAnsiCodePage use(*GetParam());
    for (const testing::PathRuleCase& c : testing::pathRuleCases()) {
        // isAcceptedEntry answers for the entry rule alone, so rows for other rules say nothing
        // about it.
        if (c.rule != testing::PathRule::Entry) continue;
        EXPECT_EQ(isAcceptedEntry(c.path), c.expected(*GetParam()) == PathProblem::None) << shown(c.path);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, PathRuleTable,
                         ::testing::Values(&codePage1252(), &codePage932(), &codePage65001()),
                         [](const auto& info) { return testing::codePageName(*info.param); });

TEST(EntryRule, ProgramNamesAreAcceptedEntriesOfOneName) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Demo", true}, {"Demo 2.0", true}, {"", false}, {"   ", false}, {".", false}, {"..", false},
        {"a\\b", false}, {"a/b", false}, {"C:Demo", false}, {"NUL", false}, {"com1.app", false},
        {"De\tmo", false}, {"LPT0", false}, {"COM\xb9", false},
        // Windows drops a trailing dot or space, so the folder and the links
        // would be named otherwise than written; it keeps no reserved character.
        {"Notes ", false}, {"Notes.", false}, {"No*tes", false}, {"No?tes", false}, {"\"Notes\"", false},
        {"<Notes>", false}, {"No|tes", false}, {".Notes", true}, {"Notes.app", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace setup

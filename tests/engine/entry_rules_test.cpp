#include "entry_rules.h"

#include <gtest/gtest.h>

#include "entry_rule_cases.h"

namespace setup {
namespace {

std::string shown(const std::string& entry) { return entry.size() > 60 ? entry.substr(0, 60) + "..." : entry; }

TEST(EntryRule, RefusesAndAcceptsTheSharedTable) {
    for (const testing::EntryRuleCase& c : testing::entryRuleCases()) {
        EXPECT_EQ(entryProblem(c.entry), c.problem) << shown(c.entry);
        EXPECT_EQ(isAcceptedEntry(c.entry), c.problem == EntryProblem::None) << shown(c.entry);
    }
}

TEST(EntryRule, ProgramNamesAreAcceptedEntriesOfOneName) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Demo", true}, {"Demo 2.0", true}, {"", false}, {"   ", false}, {".", false}, {"..", false},
        {"a\\b", false}, {"a/b", false}, {"C:Demo", false}, {"NUL", false}, {"com1.app", false},
        {"De\tmo", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace setup

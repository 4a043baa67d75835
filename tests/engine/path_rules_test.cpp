#include "path_rules.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

struct ParentCase {
    const char* folder;
    const char* parent;
};

const ParentCase kParentCases[] = {
    {"C:\\Program Files\\Demo\\", "C:\\Program Files\\"},
    {"C:\\Program Files\\Demo", "C:\\Program Files\\"},
    {"C:\\Demo\\", "C:\\"},
    {"C:\\", ""},  // a drive root has no parent
    {"\\\\server\\share\\Demo\\", "\\\\server\\share\\"},
    {"Demo\\", ""},
    {"", ""},
};

TEST(PathRules, ParentFolder) {
    for (const ParentCase& c : kParentCases) EXPECT_EQ(parentFolderOf(c.folder), c.parent) << c.folder;
}

TEST(PathRules, TrailingBackslash) {
    EXPECT_EQ(withoutTrailingBackslash("C:\\Program Files\\Demo\\"), "C:\\Program Files\\Demo");
    EXPECT_EQ(withoutTrailingBackslash("C:\\Demo"), "C:\\Demo");
    EXPECT_EQ(withoutTrailingBackslash("C:\\"), "C:\\");
    EXPECT_EQ(withTrailingBackslash("C:\\Demo"), "C:\\Demo\\");
    EXPECT_EQ(withTrailingBackslash("C:\\"), "C:\\");
}

TEST(PathRules, CaseIsIgnored) {
    EXPECT_TRUE(samePathIgnoringCase("C:\\Program Files\\Demo\\Setup.exe", "c:\\PROGRAM FILES\\demo\\SETUP.EXE"));
    EXPECT_FALSE(samePathIgnoringCase("C:\\Demo\\Setup.exe", "C:\\Demo\\Setup.ex"));
}

}  // namespace
}  // namespace setup

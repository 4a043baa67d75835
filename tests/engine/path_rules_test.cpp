/*
 * Checks the path functions against literal inputs and results, with nothing read from a disk. The
 * functions that cut a path run under two code pages, because byte 0x5C is a separator under 1252
 * but can be the second half of a character under 932. The tests share no changing state, so they
 * can run in any order.
 */
#include "path_rules.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

// A folder whose last character is 0x95 0x5C in code page 932: under 1252
// the same bytes end in "\".
const std::string kTrailFolder = "C:\\Apps\\\x95\x5c";

struct SplitCase {
    std::string path;
    // A reference, because the loop tells the pages apart by address and a copy would have another
    // one.
    const AnsiCodePage& codePage;
    std::string folderPart;  // folderPartOf
    std::string parent;      // parentFolderOf
    std::string withSlash;   // withTrailingBackslash
    std::string withoutSlash;  // withoutTrailingBackslash
};

TEST(PathRules, SplitAndJoinUnderBothCodePages) {
    const AnsiCodePage& w = codePage1252();
    const AnsiCodePage& j = codePage932();
    // The trail folder rows show the difference. Under 1252 the path ends in a separator, so
    // nothing is added and removing it leaves the lone byte 0x95. Under 932 the last two bytes are
    // one character, so a "\" is added and the folder part falls back to C:\Apps\. An added
    // separator is "\" even where the path uses "/".
    const SplitCase cases[] = {
        {"C:\\Program Files\\Demo\\", w, "C:\\Program Files\\Demo\\", "C:\\Program Files\\", "C:\\Program Files\\Demo\\",
         "C:\\Program Files\\Demo"},
        {"C:\\Program Files\\Demo", w, "C:\\Program Files\\", "C:\\Program Files\\", "C:\\Program Files\\Demo\\",
         "C:\\Program Files\\Demo"},
        {"C:/Apps/Demo/", w, "C:/Apps/Demo/", "C:/Apps/", "C:/Apps/Demo/", "C:/Apps/Demo"},
        {"C:\\Apps/Demo", w, "C:\\Apps/", "C:\\Apps/", "C:\\Apps/Demo\\", "C:\\Apps/Demo"},
        {"C:\\Demo\\", w, "C:\\Demo\\", "C:\\", "C:\\Demo\\", "C:\\Demo"},
        {"C:\\", w, "C:\\", "", "C:\\", "C:\\"},  // a drive root has no parent and keeps its "\"
        {"C:/", w, "C:/", "", "C:/", "C:/"},
        {"\\\\server\\share\\Demo\\", w, "\\\\server\\share\\Demo\\", "\\\\server\\share\\", "\\\\server\\share\\Demo\\",
         "\\\\server\\share\\Demo"},
        {"\\\\server\\share\\", w, "\\\\server\\share\\", "", "\\\\server\\share\\", "\\\\server\\share"},
        {"Demo\\", w, "Demo\\", "", "Demo\\", "Demo"},
        {"", w, "", "", "\\", ""},
        {kTrailFolder, w, kTrailFolder, "C:\\Apps\\", kTrailFolder, "C:\\Apps\\\x95"},
        {kTrailFolder, j, "C:\\Apps\\", "C:\\Apps\\", kTrailFolder + "\\", kTrailFolder},
        {kTrailFolder + "\\", j, kTrailFolder + "\\", "C:\\Apps\\", kTrailFolder + "\\", kTrailFolder},
        {kTrailFolder + "\\Setup.exe", j, kTrailFolder + "\\", kTrailFolder + "\\", kTrailFolder + "\\Setup.exe\\",
         kTrailFolder + "\\Setup.exe"},
    };
    for (const SplitCase& c : cases) {
        // The same path stands in rows of both pages, so the message has to name the page as well.
        const char* page = &c.codePage == &j ? " (932)" : " (1252)";
        EXPECT_EQ(folderPartOf(c.path, c.codePage), c.folderPart) << c.path << page;
        EXPECT_EQ(withTrailingBackslash(c.path, c.codePage), c.withSlash) << c.path << page;
        EXPECT_EQ(withoutTrailingBackslash(c.path, c.codePage), c.withoutSlash) << c.path << page;
        EXPECT_EQ(parentFolderOf(c.path, c.codePage), c.parent) << c.path << page;
    }
}

TEST(PathRules, ComponentsSplitOnBothSeparatorsKeepingEmptyParts) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(pathComponents("a\\b/c"), (V{"a", "b", "c"}));
    EXPECT_EQ(pathComponents("C:\\"), (V{"C:", ""}));
    EXPECT_EQ(pathComponents("x"), (V{"x"}));
    // Three separators give four parts: the doubled one leaves an empty part in the middle, the
    // last one an empty part at the end.
    EXPECT_EQ(pathComponents("a\\\\b\\"), (V{"a", "", "b", ""}));
    EXPECT_EQ(pathComponents("\x95\x5c\\x", codePage932()), (V{"\x95\x5c", "x"}));
    EXPECT_EQ(pathComponents("\x95\x5c\\x", codePage1252()), (V{"\x95", "", "x"}));
}

TEST(PathRules, RootsOfDrivesAndSharesOnly) {
    // The length includes the separator that closes the root: 2 + 6 + 1 + 5 + 1 = 15 for
    // \\server\share\. Without that separator the result is 0.
    const std::pair<const char*, std::size_t> cases[] = {
        {"C:\\", 3}, {"c:\\App\\", 3}, {"C:/App/", 3}, {"\\\\server\\share\\", 15}, {"//server/share/x", 15},
        {"", 0}, {"C:", 0}, {"C:App\\", 0}, {"\\App\\", 0}, {"App\\", 0}, {"1:\\", 0}, {"\\\\\\x", 0},
        {"\\\\", 0}, {"\\\\server\\share", 0}, {"\\\\.\\pipe\\x", 0}, {"\\\\?\\C:\\x", 0},
    };
    for (const auto& [path, length] : cases) EXPECT_EQ(rootLength(path), length) << path;
    // The server's last byte is no separator in 932.
    EXPECT_EQ(rootLength("\\\\s\x95\x5cshare\\x", codePage932()), 0u);
    // Under 1252 the server is "s" and 0x95, so the root is 2 + 2 + 1 + 5 + 1 = 11 bytes. Under
    // 932 "share" still belongs to the server name and "x" is a share with no closing separator.
    EXPECT_EQ(rootLength("\\\\s\x95\x5cshare\\x", codePage1252()), 11u);
}

TEST(PathRules, CaseAndSeparatorAreIgnoredButNotInsideADoubleByteCharacter) {
    EXPECT_TRUE(samePathIgnoringCase("C:\\Program Files\\Demo\\Setup.exe", "c:\\PROGRAM FILES\\demo\\SETUP.EXE"));
    EXPECT_TRUE(samePathIgnoringCase("C:/Apps/Demo/", "C:\\Apps\\Demo\\"));
    EXPECT_FALSE(samePathIgnoringCase("C:\\Demo\\Setup.exe", "C:\\Demo\\Setup.ex"));
    // 0x82 0x61 and 0x82 0x41 are two different characters in 932.
    EXPECT_FALSE(samePathIgnoringCase("\x82" "a", "\x82" "A", codePage932()));
    // The literals are split because "a" and "A" are hex digits and would otherwise be read as
    // part of the \x82 escape.
    EXPECT_TRUE(samePathIgnoringCase("\x82" "a", "\x82" "A", codePage1252()));
    EXPECT_FALSE(samePathIgnoringCase("\x95\x5c", "\x95/", codePage932()));
}

}  // namespace
}  // namespace setup

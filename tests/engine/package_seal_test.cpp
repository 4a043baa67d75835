// The seal section of Setup.ini: its lines, and the walk of the list and the
// section in step that finds a package not whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "openssl_sha256.h"
#include "package_check.h"
#include "package_seal.h"

namespace setup {
namespace {

// Parses and writes single seal lines first, then runs sealProblem over packages built in a fake
// platform, and last drives SealReader directly and checks the rounding of megabytesText. In the
// walk, order, names and sizes come back as a problem text that stops the walk, while content
// hashes are left to a callback that sealProblem calls and whose findings do not become its
// result. Tests that need files build their own FakePlatform, so cases share nothing but
// constants.
const std::string kHashA(64, 'a');
// Still 64 digits, but the last is a capital, so the case using it passes only if the parser
// lowers the hash.
const std::string kHashB = std::string(63, '0') + "F";

struct LineCase {
    // Becomes part of the gtest test name, so it must be unique in its table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    std::string line;
    bool wellFormed;
    std::string sha256;
    std::uint64_t size;
    std::string fileName;
};

class SealLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SealLine, ReadsHashSizeAndTheRestAsTheName) {
    const LineCase& c = GetParam();
    const SealedFile file = parseSealLine(c.line);
    EXPECT_EQ(file.wellFormed, c.wellFormed);
    // The other fields of a refused line are not checked, so the "" and 0 in those rows are mere
    // fillers.
    if (!c.wellFormed) return;
    EXPECT_EQ(file.sha256, c.sha256);
    EXPECT_EQ(file.size, c.size);
    EXPECT_EQ(file.name, c.fileName);
}

// The name is everything after the second space, so " 7  My File .txt" keeps its leading space and
// inner spaces. The size must fit 64 bits: 18446744073709551615 is the last value taken and one
// more is refused. Two spaces after the hash leave an empty size, which is malformed too.
INSTANTIATE_TEST_SUITE_P(
    Lines, SealLine,
    ::testing::Values(LineCase{"plain", kHashA + " 12 Demo.exe", true, kHashA, 12, "Demo.exe"},
                      LineCase{"upper_case_hex_kept_lower", kHashB + " 0 a", true, std::string(63, '0') + "f", 0, "a"},
                      LineCase{"name_with_spaces", kHashA + " 7  My File .txt", true, kHashA, 7, " My File .txt"},
                      LineCase{"sub_folder", kHashA + " 1 help\\a b.htm", true, kHashA, 1, "help\\a b.htm"},
                      LineCase{"largest_size", kHashA + " 18446744073709551615 x", true, kHashA,
                               18446744073709551615ull, "x"},
                      LineCase{"size_overflows", kHashA + " 18446744073709551616 x", false, "", 0, ""},
                      LineCase{"short_hash", kHashA.substr(1) + " 1 x", false, "", 0, ""},
                      LineCase{"not_hex", std::string(63, 'a') + "g 1 x", false, "", 0, ""},
                      LineCase{"signed_size", kHashA + " +1 x", false, "", 0, ""},
                      LineCase{"no_name", kHashA + " 1 ", false, "", 0, ""},
                      LineCase{"no_size", kHashA + "  x", false, "", 0, ""},
                      LineCase{"size_not_a_number", kHashA + " 1k x", false, "", 0, ""},
                      LineCase{"tab_instead_of_space", kHashA + "\t1 x", false, "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SealLine, WritesWhatItReads) {
    const SealedFile file = parseSealLine(sealLine(kHashA, 42, "Read me.txt"));
    EXPECT_TRUE(file.wellFormed);
    EXPECT_EQ(file.name, "Read me.txt");
    EXPECT_EQ(file.size, 42u);
}

// A package in the fake: C:\P\Setup.ini with the list and, when given, the
// section; each listed file in C:\P holds its own name.
struct WalkCase {
    const char* name;
    std::vector<std::string> list;
    // An empty vector still writes the heading with no lines below it and counts as sealed, so the
    // first listed file is reported; nullopt counts as whole.
    std::optional<std::vector<std::string>> section;  // lines after "[Files]"; nothing: no section
    std::string lineEnd;
    std::vector<std::string> changed;  // files whose content differs from the sealed (same size)
    std::string problemNames;          // "" when the package is whole
};

// Hash and size both follow from the name: "Demo.exe" gives its own hash, size 8 and the name.
std::string sealedLineFor(const std::string& name) { return sealLine(sha256Hex(name), name.size(), name); }

class SealWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SealWalk, FindsTheFirstFileThatIsNotAsSealed) {
    const WalkCase& c = GetParam();
    FakePlatform platform;
    // Four lines precede the list, so entries start on the fifth.
    std::string text = "T" + c.lineEnd + "Demo" + c.lineEnd + "C:\\Demo\\" + c.lineEnd + "1" + c.lineEnd;
    for (const std::string& entry : c.list) {
        text += entry + c.lineEnd;
        platform.addFile("C:\\P\\" + entry, entry);
    }
    if (c.section) {
        // The extra line end makes the blank line that closes the list; without it the heading
        // would be read as one more entry.
        text += c.lineEnd + std::string(kSealHeading) + c.lineEnd;
        for (const std::string& line : *c.section) text += line + c.lineEnd;
    }
    platform.addFile("C:\\P\\Setup.ini", text);
    std::vector<std::string> hashesChecked;
    const std::optional<std::string> problem = sealProblem(
        platform, "C:\\P\\Setup.ini", [&](const std::string& entry) { return platform.fileSize("C:\\P\\" + entry); },
        [&](const SealedFile& file) {
            // The content is dereferenced unchecked, so this may run only for files the fake
            // holds. The extra_line case seals Other.dll, which was never added, and so needs the
            // walk to stop before calling this for it.
            if (file.sha256 != sha256Hex(*platform.fileContent("C:\\P\\" + file.name)))
                hashesChecked.push_back(file.name);
        });
    if (c.problemNames.empty()) {
        EXPECT_EQ(problem, std::nullopt);
    } else {
        ASSERT_TRUE(problem);
        // The quotes are part of the search, so a longer name containing this one does not match.
        EXPECT_NE(problem->find("\"" + c.problemNames + "\""), std::string::npos) << *problem;
        EXPECT_NE(problem->find(kDamagedPackageAdvice), std::string::npos);
    }
    EXPECT_EQ(hashesChecked, c.changed);
}

// The names are 8 and 11 bytes long; the size of 11 in the bad hash row therefore matches, leaving
// the hash as the sole difference.
const std::vector<std::string> kTwo = {"Demo.exe", "Read me.txt"};

INSTANTIATE_TEST_SUITE_P(
    Packages, SealWalk,
    ::testing::Values(
        WalkCase{"no_section_is_whole", kTwo, std::nullopt, "\r\n", {}, ""},
        WalkCase{"sealed_and_whole", kTwo, {{sealedLineFor("Demo.exe"), sealedLineFor("Read me.txt")}}, "\r\n", {}, ""},
        WalkCase{"lf_line_ends", kTwo, {{sealedLineFor("Demo.exe"), sealedLineFor("Read me.txt")}}, "\n", {}, ""},
        WalkCase{"missing_entry", kTwo, {{sealedLineFor("Demo.exe")}}, "\r\n", {}, "Read me.txt"},
        WalkCase{"section_without_files", kTwo, {{}}, "\r\n", {}, "Demo.exe"},
        WalkCase{"wrong_size", kTwo, {{sealedLineFor("Demo.exe"), sealLine(sha256Hex("Read me.txt"), 99, "Read me.txt")}},
                 "\r\n", {}, "Read me.txt"},
        WalkCase{"bad_hash_is_for_the_copy", kTwo,
                 {{sealedLineFor("Demo.exe"), sealLine(std::string(64, '0'), 11, "Read me.txt")}}, "\r\n",
                 {"Read me.txt"}, ""},
        WalkCase{"extra_line", kTwo,
                 {{sealedLineFor("Demo.exe"), sealedLineFor("Read me.txt"), sealedLineFor("Other.dll")}}, "\r\n", {},
                 "Other.dll"},
        WalkCase{"out_of_order", kTwo, {{sealedLineFor("Read me.txt"), sealedLineFor("Demo.exe")}}, "\r\n", {},
                 "Demo.exe"},
        WalkCase{"malformed_line", kTwo, {{sealedLineFor("Demo.exe"), "Read me.txt"}}, "\r\n", {}, "Read me.txt"},
        WalkCase{"name_differs_in_case", kTwo, {{sealedLineFor("Demo.exe"), sealedLineFor("READ ME.txt")}}, "\r\n",
                 {}, "Read me.txt"},
        WalkCase{"empty_list_and_section", {}, {{}}, "\r\n", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both files are bad, but the walk stops at the first, so Gone.dll shows up only after Demo.exe is
// put right.
TEST(SealWalk, AFileCutShortOrMissingIsNamed) {
    FakePlatform platform;
    platform.addFile("C:\\P\\Setup.ini", "T\r\nDemo\r\nC:\\Demo\\\r\n1\r\nDemo.exe\r\nGone.dll\r\n\r\n[Files]\r\n" +
                                             sealLine(sha256Hex("full"), 4, "Demo.exe") + "\r\n" +
                                             sealLine(sha256Hex("x"), 1, "Gone.dll") + "\r\n");
    platform.addFile("C:\\P\\Demo.exe", "ful");
    const auto sizeOf = [&](const std::string& entry) { return platform.fileSize("C:\\P\\" + entry); };
    // Without the hash callback the walk still compares sizes: 3 bytes on disk against 4 sealed.
    std::optional<std::string> problem = sealProblem(platform, "C:\\P\\Setup.ini", sizeOf);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\"Demo.exe\" has 3 bytes where the package had 4 bytes"), std::string::npos) << *problem;

    // Relies on a second addFile for the same path replacing the content.
    platform.addFile("C:\\P\\Demo.exe", "full");
    problem = sealProblem(platform, "C:\\P\\Setup.ini", sizeOf);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\"Gone.dll\" is missing"), std::string::npos) << *problem;
}

TEST(SealSection, LinesBetweenTheListAndTheHeadingAreIgnoredAndABlankLineEndsIt) {
    FakePlatform platform;
    platform.addFile("C:\\P\\Setup.ini", "T\nDemo\nC:\\Demo\\\n1\nDemo.exe\n\nnotes of the packager\n[Files]\n" +
                                             sealLine(kHashA, 1, "Demo.exe") + "\n\n" + sealLine(kHashA, 2, "x") +
                                             "\n");
    SealReader reader(platform, "C:\\P\\Setup.ini");
    ASSERT_TRUE(reader.sealed());
    const std::optional<SealedFile> first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Demo.exe");
    // The line for x is well formed, so it is the blank line before it that ends the section.
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(SealSection, AHeadingInsideTheListIsAnEntryNotASection) {
    FakePlatform platform;
    // No blank line comes before the heading, so the list is still open when it is reached.
    platform.addFile("C:\\P\\Setup.ini", "T\nDemo\nC:\\Demo\\\n1\nDemo.exe\n[Files]\n");
    EXPECT_FALSE(SealReader(platform, "C:\\P\\Setup.ini").sealed());
}

// One decimal is kept and the flag picks the direction: 2097151 bytes, one short of two megabytes,
// reads 2.0 rounded up and 1.9 rounded down. An exact megabyte stays 1.0 when rounding up.
TEST(Megabytes, NeededRoundsUpAndFreeRoundsDown) {
    EXPECT_EQ(megabytesText(1, true), "0.1");
    EXPECT_EQ(megabytesText(1, false), "0.0");
    EXPECT_EQ(megabytesText(1048576, true), "1.0");
    EXPECT_EQ(megabytesText(1048576 * 2 - 1, true), "2.0");
    EXPECT_EQ(megabytesText(1048576 * 2 - 1, false), "1.9");
}

}  // namespace
}  // namespace setup

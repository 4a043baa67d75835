/*
 * Checks the text that FailureList builds for the user: a heading, then one line per name with the
 * reason it failed, up to a limit, then a count of the rest. Reasons come from an ErrorTexts
 * passed to message(), so a fake with two known codes keeps the expected words the same on every
 * system.
 */
#include "failure_list.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

// The system's words for two codes, and none for any other.
class TwoErrorTexts : public ErrorTexts {
public:
    std::string errorText(SystemErrorCode code) override {
        if (code == kSharingViolation)
            return "The process cannot access the file because it is being used by another process.";
        if (code == kAccessDenied) return "Access is denied.";
        // An empty answer means there are no words for the code, and the list then falls back to
        // the number, as in "error 1234".
        return "";
    }
};

FailureList listOf(int count) {
    FailureList list;
    for (int i = 1; i <= count; ++i) list.add("File" + std::to_string(i));
    return list;
}

// Each name brings its own line break in front, so the result can be appended straight to a
// heading, and a count of 0 gives an empty string.
std::string lines(int count) {
    std::string result;
    for (int i = 1; i <= count; ++i) result += "\nFile" + std::to_string(i);
    return result;
}

TEST(FailureList, ListsUpToTenNamesThenCountsTheRest) {
    TwoErrorTexts texts;
    EXPECT_TRUE(listOf(0).empty());
    EXPECT_EQ(listOf(1).message("Heading:", texts), "Heading:\nFile1");
    EXPECT_EQ(listOf(10).message("Heading:", texts), "Heading:" + lines(10));
    EXPECT_EQ(listOf(11).message("Heading:", texts), "Heading:" + lines(10) + "\nand 1 more");
    // The limit applies to the text only: 250 names give 10 lines and "and 240 more", while size()
    // still counts all of them.
    EXPECT_EQ(listOf(250).message("Heading:", texts), "Heading:" + lines(10) + "\nand 240 more");
    EXPECT_EQ(listOf(250).size(), 250u);
}

TEST(FailureList, AVeryLongNameIsShownShortened) {
    TwoErrorTexts texts;
    FailureList list;
    list.add(std::string(1'000'000, 'x'), kAccessDenied);
    // Only the name is cut; the reason after it stays whole.
    EXPECT_EQ(list.message("H:", texts), "H:\n" + std::string(kFailureNameShownLength, 'x') + "...: Access is denied.");
}

TEST(FailureList, EachNameIsFollowedByTheSystemsWordsForItsCode) {
    struct Case {
        SystemErrorCode code;
        const char* line;
    };
    const Case cases[] = {
        {kSharingViolation, "a.txt: The process cannot access the file because it is being used by another process."},
        {kAccessDenied, "a.txt: Access is denied."},
        {kNoErrorCode, "a.txt"},          // refused before anything was tried
        {1234, "a.txt: error 1234"},      // no words for it: the code itself
    };
    TwoErrorTexts texts;
    for (const Case& c : cases) {
        FailureList list;
        list.add("a.txt", c.code);
        EXPECT_EQ(list.message("These files could not be copied:", texts),
                  std::string("These files could not be copied:\n") + c.line)
            << c.code;
    }
}

TEST(FailureList, AFailedResultGivesItsCodeAndNamesKeepTheirOwnReasons) {
    TwoErrorTexts texts;
    FailureList list;
    list.add("a.txt", FileResult::failed(kSharingViolation));
    list.add("b.txt");
    // A failed result without a code adds no reason, just like a name added alone.
    list.add("c.txt", FileResult::failed(kNoErrorCode));
    EXPECT_EQ(list.message("H:", texts), "H:\na.txt: The process cannot access the file because it is being used "
                                         "by another process.\nb.txt\nc.txt");
}

// A refusal has no code from Windows, so the words are this program's own.
TEST(FailureList, ARefusedResultGivesItsOwnReasonAndCountsBeyondTheLimit) {
    TwoErrorTexts texts;
    FailureList list;
    list.add("a.dll", FileResult::refused(Refusal::SeveralNames));
    // With a.dll first, these make 11 entries. The ten lines shown are a.dll and b0 to b8, and b9
    // is the "1 more".
    for (int i = 0; i < 10; ++i) list.add("b" + std::to_string(i), FileResult::refused(Refusal::SeveralNames));
    const std::string message = list.message("H:", texts);
    // The search starts at 3 to pass over "H:" and its line break, so it finds the end of the
    // first name's line.
    EXPECT_EQ(message.substr(0, message.find('\n', 3)), "H:\na.dll: The file has more than one name (a hard link).");
    EXPECT_NE(message.find("\nb8: The file has more than one name (a hard link).\nand 1 more"), std::string::npos)
        << message;
}

}  // namespace
}  // namespace setup

#include "failure_list.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

FailureList listOf(int count) {
    FailureList list;
    for (int i = 1; i <= count; ++i) list.add("File" + std::to_string(i));
    return list;
}

std::string lines(int count) {
    std::string result;
    for (int i = 1; i <= count; ++i) result += "\nFile" + std::to_string(i);
    return result;
}

TEST(FailureList, ListsUpToTenNamesThenCountsTheRest) {
    EXPECT_TRUE(listOf(0).empty());
    EXPECT_EQ(listOf(1).message("Heading:"), "Heading:\nFile1");
    EXPECT_EQ(listOf(10).message("Heading:"), "Heading:" + lines(10));
    EXPECT_EQ(listOf(11).message("Heading:"), "Heading:" + lines(10) + "\nand 1 more");
    EXPECT_EQ(listOf(250).message("Heading:"), "Heading:" + lines(10) + "\nand 240 more");
    EXPECT_EQ(listOf(250).size(), 250u);
}

TEST(FailureList, AVeryLongNameIsShownShortened) {
    FailureList list;
    list.add(std::string(1'000'000, 'x'));
    EXPECT_EQ(list.message("H:"), "H:\n" + std::string(kFailureNameShownLength, 'x') + "...");
}

}  // namespace
}  // namespace setup

#include "failure_list.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

std::vector<std::string> names(int count) {
    std::vector<std::string> result;
    for (int i = 1; i <= count; ++i) result.push_back("File" + std::to_string(i));
    return result;
}

std::string lines(int count) {
    std::string result;
    for (int i = 1; i <= count; ++i) result += "\nFile" + std::to_string(i);
    return result;
}

TEST(FailureList, ListsUpToTenNamesThenCountsTheRest) {
    EXPECT_EQ(failureListMessage("Heading:", names(1)), "Heading:\nFile1");
    EXPECT_EQ(failureListMessage("Heading:", names(10)), "Heading:" + lines(10));
    EXPECT_EQ(failureListMessage("Heading:", names(11)), "Heading:" + lines(10) + "\nand 1 more");
    EXPECT_EQ(failureListMessage("Heading:", names(250)), "Heading:" + lines(10) + "\nand 240 more");
}

}  // namespace
}  // namespace setup

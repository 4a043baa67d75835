#pragma once
// The one message that tells the user which files a procedure could not handle.
#include <cstddef>
#include <string>
#include <vector>

namespace setup {

// The names listed at most in the message; the rest are only counted.
constexpr std::size_t kFailureListLimit = 10;

// The heading, then one name a line (at most kFailureListLimit), then
// "and N more" when there are more. Lines are separated by "\n".
std::string failureListMessage(const std::string& heading, const std::vector<std::string>& names);

}  // namespace setup

#include "failure_list.h"

namespace setup {

std::string failureListMessage(const std::string& heading, const std::vector<std::string>& names) {
    std::string message = heading;
    const std::size_t shown = names.size() < kFailureListLimit ? names.size() : kFailureListLimit;
    for (std::size_t i = 0; i < shown; ++i) message += "\n" + names[i];
    if (names.size() > shown) message += "\nand " + std::to_string(names.size() - shown) + " more";
    return message;
}

}  // namespace setup

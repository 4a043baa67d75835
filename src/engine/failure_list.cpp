#include "failure_list.h"

namespace setup {

std::string shownName(const std::string& name) {
    return name.size() <= kFailureNameShownLength ? name : name.substr(0, kFailureNameShownLength) + "...";
}

void FailureList::add(const std::string& name) {
    if (shown_.size() < kFailureListLimit) shown_.push_back(shownName(name));
    ++count_;
}

std::string FailureList::message(const std::string& heading) const {
    std::string message = heading;
    for (const std::string& name : shown_) message += "\n" + name;
    if (count_ > shown_.size()) message += "\nand " + std::to_string(count_ - shown_.size()) + " more";
    return message;
}

}  // namespace setup

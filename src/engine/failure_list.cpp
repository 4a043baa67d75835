/*
 * Collects failures and turns them into one message. Entries are stored up to the limit while a
 * separate counter goes on past it, and the difference between the two gives the closing line of
 * the message.
 */
#include "failure_list.h"

#include "package_check.h"

namespace setup {

std::string shownName(const std::string& name) {
    return name.size() <= kFailureNameShownLength ? name : name.substr(0, kFailureNameShownLength) + "...";
}

std::string refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::SeveralNames:
        return "The file has more than one name (a hard link).";
    case Refusal::ChangedContent:
        return kChangedFileReason;
    }
    return "";
}

void FailureList::add(const std::string& name, SystemErrorCode reason) {
    if (shown_.size() < kFailureListLimit) shown_.push_back({shownName(name), reason, Refusal::None});
    ++count_;
}

void FailureList::add(const std::string& name, const FileResult& failure) {
    add(name, failure.errorCode());
    // The two counts are equal only when the entry just added was stored. At the eleventh failure
    // they are 11 and 10, and without this test the tenth entry would get the refusal of another
    // file.
    if (count_ == shown_.size()) shown_.back().refusal = failure.refusal();
}

std::string FailureList::message(const std::string& heading, ErrorTexts& texts) const {
    std::string message = heading;
    for (const Shown& entry : shown_) {
        message += "\n" + entry.name;
        if (entry.refusal != Refusal::None) message += ": " + refusalText(entry.refusal);
        // A refused entry carries no code, so its line ends here.
        if (entry.reason == kNoErrorCode) continue;
        const std::string text = texts.errorText(entry.reason);
        // A code the system has no words for is still worth showing.
        message += ": " + (text.empty() ? "error " + std::to_string(entry.reason) : text);
    }
    if (count_ > shown_.size()) message += "\nand " + std::to_string(count_ - shown_.size()) + " more";
    return message;
}

}  // namespace setup

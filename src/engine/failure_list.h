#pragma once
// The files a procedure could not handle, and the one message that names them,
// each with what Windows said went wrong.
// Only the names that the message shows are kept, so a list of a million
// failing entries costs no more memory than a list of eleven.
#include <cstddef>
#include <string>
#include <vector>

#include "file_roles.h"

namespace setup {

// The names listed at most in the message; the rest are only counted.
constexpr std::size_t kFailureListLimit = 10;
// A name longer than this is shown shortened, ending in "...".
constexpr std::size_t kFailureNameShownLength = 260;

// What a message says of a refusal; "" for Refusal::None.
std::string refusalText(Refusal refusal);

// The name as a message shows it: cut to kFailureNameShownLength characters,
// with "..." added, when it is longer.
std::string shownName(const std::string& name);

class FailureList {
public:
    // The code that the failing operation reported; kNoErrorCode for a
    // failure without one (an entry refused before anything was tried).
    void add(const std::string& name, SystemErrorCode reason = kNoErrorCode);
    // Adds a failed operation's result: its code, or the reason it was
    // refused for.
    void add(const std::string& name, const FileResult& failure);
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // The heading, then one name a line (at most kFailureListLimit), each
    // followed by ": " and the text of its code, or of its refusal, when it
    // has one, then
    // "and N more" when there are more. Lines are separated by "\n".
    std::string message(const std::string& heading, ErrorTexts& texts) const;

private:
    struct Shown {
        std::string name;
        SystemErrorCode reason;
        Refusal refusal;
    };
    std::vector<Shown> shown_;
    std::size_t count_ = 0;
};

}  // namespace setup

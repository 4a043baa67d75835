#pragma once
// How install and uninstall end: the same page, with their own words.
#include "failure_list.h"
#include "setup_view.h"

namespace setup {

struct OutcomeTexts {
    const char* completed;        // the path text when nothing failed
    const char* incomplete;       // the path text when something did
    const char* failuresHeading;  // the first line of the message that lists them
    const char* afterList = nullptr;  // a last line for that message, if any
};

// The completion text, the label "Finished!", the finished page and the beep,
// then one message naming what failed, when anything did.
// The reasons are told in the words of `errorTexts`.
void showOutcome(SetupView& view, const FailureList& failed, const OutcomeTexts& texts, ErrorTexts& errorTexts);

// The same page for a procedure that could not do its work: the incomplete
// text, then the message that says why.
void showIncomplete(SetupView& view, const char* incomplete, const std::string& message);

}  // namespace setup

/*
 * Shows the finished page in both outcomes; a failure differs by its path text and by a message
 * shown last, after the page and beep.
 */
#include "outcome_page.h"

namespace setup {

namespace {

void showPage(SetupView& view, const char* pathText) {
    view.setPathText(pathText);
    view.setPathLabel("Finished!");
    view.showFinishedPage();
    view.beep();
}

}  // namespace

void showOutcome(SetupView& view, const FailureList& failed, const OutcomeTexts& texts, ErrorTexts& errorTexts) {
    if (!failed.empty()) {
        std::string message = failed.message(texts.failuresHeading, errorTexts);
        if (texts.afterList != nullptr) message += std::string("\n") + texts.afterList;
        return showIncomplete(view, texts.incomplete, message);
    }
    // Noted only with an empty failure list; the incomplete route returns earlier and leaves the
    // ending untouched.
    view.ending().note(ProcedureEnd::Completed);
    showPage(view, texts.completed);
}

void showIncomplete(SetupView& view, const char* incomplete, const std::string& message) {
    showPage(view, incomplete);
    view.showMessage(message);
}

}  // namespace setup

/*
 * Puts the window in its finished state first, so the final texts are set by the time a failure
 * list is shown.
 */
#include "finished_page.h"

namespace setup {

void showOutcome(SetupView& view, const FailureList& failed, const OutcomeTexts& texts) {
    view.setPathText(failed.empty() ? texts.completed : texts.incomplete);
    view.setPathLabel("Finished!");
    view.showFinishedPage();
    view.beep();
    if (!failed.empty()) view.showMessage(failed.message(texts.failuresHeading));
}

}  // namespace setup

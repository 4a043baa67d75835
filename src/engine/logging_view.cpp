/*
 * Logs the text before calling the wrapped view, so the line does not depend on that call
 * returning.
 */
#include "logging_view.h"

#include <algorithm>

namespace setup {

void LoggingView::setPathText(const std::string& text) {
    log_.write("Path box: " + text);
    shown_.setPathText(text);
}

void LoggingView::showMessage(const std::string& text) {
    log_.write("Message: " + text);
    if (!messagesToLogOnly_) shown_.showMessage(text);
}

// Out of range positions are pulled in: 130 is kept as 100, -5 as 0.
void QuietView::setProgress(int position) { progress_ = std::clamp(position, 0, 100); }

}  // namespace setup

/*
 * Turns each call into state a test can read back: the newest value or a count goes into a field,
 * and a line goes into log, which alone keeps the order between different kinds of call.
 */
#include "recording_view.h"

#include <algorithm>

namespace setup {

void RecordingView::setBannerText(const std::string& text) {
    banner = text;
    log.push_back("banner " + text);
}

void RecordingView::setPathText(const std::string& text) {
    path = text;
    log.push_back("path " + text);
}

void RecordingView::setPathLabel(const std::string& text) {
    pathLabel = text;
    log.push_back("label " + text);
}

void RecordingView::enablePathBox() {
    pathEnabled = true;
    log.push_back("enable path");
}

void RecordingView::setProgress(int value) {
    // The clamped value is what gets stored and logged: 130 gives "progress 100", and progress()
    // then returns 100.
    position = std::clamp(value, 0, 100);
    progressHistory.push_back(position);
    log.push_back("progress " + std::to_string(position));
}

void RecordingView::processPendingEvents() {
    ++eventPasses;
    log.push_back("events");
    // Runs after the count and the log entry, so whatever the callback logs follows "events".
    if (onPendingEvents) onPendingEvents();
}

void RecordingView::showFinishedPage() {
    finishedPage = true;
    log.push_back("finished");
}

void RecordingView::showMessage(const std::string& text) {
    messages.push_back(text);
    log.push_back("message " + text);
}

void RecordingView::beep() {
    ++beeps;
    log.push_back("beep");
}

void RecordingView::closeWindow() {
    closed = true;
    log.push_back("close");
}

void RecordingView::terminateApplication() {
    terminated = true;
    log.push_back("terminate");
}

}  // namespace setup

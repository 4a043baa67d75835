#include "message_boxes.h"

#include <exception>

#include "module_path.h"
#include "window_text_rules.h"

namespace setup::win {
namespace {

HWND rootOf(HWND window) { return window ? GetAncestor(window, GA_ROOT) : nullptr; }

}  // namespace

std::string titleForProgramPath(const std::string& programPath) {
    std::string title = programStem(programPath);
    if (title.empty()) return title;
    // The first character stays as it is (it may take two bytes in a
    // double-byte code page); the rest follows the system's lower-case rules.
    char* rest = CharNextA(title.data());
    const auto restLength = static_cast<DWORD>(title.size() - static_cast<std::size_t>(rest - title.data()));
    if (restLength > 0) CharLowerBuffA(rest, restLength);
    return title;
}

const std::string& applicationTitle() {
    static const std::string title = titleForProgramPath(runningProgramPath());
    return title;
}

void showPlainMessage(HWND owner, const std::string& text) {
    MessageBoxA(rootOf(owner), text.c_str(), applicationTitle().c_str(), MB_OK);
}

void showErrorMessage(HWND owner, const std::string& message) {
    MessageBoxA(rootOf(owner), errorBoxText(message).c_str(), applicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

void reportCurrentException(HWND owner) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            showErrorMessage(owner, error.what());
        } catch (...) {
            showErrorMessage(owner, "Unexpected error");
        }
    } catch (...) {
        // Building the text itself failed (out of memory): nothing more to show.
    }
}

}  // namespace setup::win

#include "message_loop.h"

namespace setup::win {
namespace {

// Posted to the thread itself (no window) behind what was waiting; its wParam
// tells one pass's marker from an earlier pass's that was left behind.
constexpr UINT kPassMarker = WM_APP + 0x3F0;

bool isPassMarker(const MSG& message) { return message.hwnd == nullptr && message.message == kPassMarker; }

// The deadline counts from the pass's start; the tick counter wraps, the
// difference does not mind.
bool pastBudget(DWORD start, DWORD budgetMs) { return GetTickCount() - start >= budgetMs; }

}  // namespace

void handleWaitingMessages(const Delivery& deliver, DWORD budgetMs) {
    static WPARAM passes = 0;
    const WPARAM pass = ++passes;
    const DWORD start = GetTickCount();
    // Posted messages come out in order and before input, paints and timers:
    // those ahead of the marker were waiting when the pass began.
    const bool marked = PostThreadMessageA(GetCurrentThreadId(), kPassMarker, pass, 0) != FALSE;
    // Then input and paints only: messages posted since wait for the next pass.
    const UINT phases[] = {PM_REMOVE, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT};
    for (UINT flags : phases) {
        if (!marked && flags != PM_REMOVE) break;
        MSG message;
        while (!pastBudget(start, budgetMs) && PeekMessageA(&message, nullptr, 0, 0, flags)) {
            if (message.message == WM_QUIT) {
                // The end was asked for: leave it for the main loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            if (isPassMarker(message)) {
                if (message.wParam == pass) break;
                continue;  // an earlier pass's, left when its budget ran out
            }
            deliver(message);
        }
    }
}

int runMessageLoop(const Delivery& deliver) {
    MSG message;
    BOOL received;
    while ((received = GetMessageA(&message, nullptr, 0, 0)) != 0 && received != -1)
        if (!isPassMarker(message)) deliver(message);
    return received == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace setup::win

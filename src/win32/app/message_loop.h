#pragma once
// The thread's message loop, and the bounded pass over waiting messages that a
// running procedure makes between two steps. Both hand every message to one
// delivery function, so the two treat input alike.
#include <windows.h>

#include <functional>

namespace setup::win {

using Delivery = std::function<void(const MSG&)>;

// The longest a pass over waiting messages runs when its own bounds do not end
// it first (a nested modal loop took its marker, or input or paints keep
// arriving). Only a backstop, long enough for a slow machine (32-bit Wine
// under emulation) to reach the waiting input: a click made during the copy
// is handled during the copy, not after it on the finished page.
constexpr DWORD kWaitingMessagesBudgetMs = 5000;

// Hands on the messages that were waiting when the pass began, and no more:
// the posted ones up to a marker the pass posts behind them, then the input
// and paints waiting by then, for at most `budgetMs` in all. A stream of
// messages from another program (a screen reader reading the window, say)
// therefore never holds the procedure up. A WM_QUIT met is left in the queue
// for the main loop.
void handleWaitingMessages(const Delivery& deliver, DWORD budgetMs = kWaitingMessagesBudgetMs);

// Hands on every message until WM_QUIT; its exit code (1 when GetMessage failed).
int runMessageLoop(const Delivery& deliver);

}  // namespace setup::win

// The pass over waiting messages that a running procedure makes: it hands on
// what was waiting, and returns even while messages keep arriving faster than
// it handles them.
#include "message_loop.h"

#include <gtest/gtest.h>

namespace {

using setup::win::handleWaitingMessages;

// A budget no pass here comes near: each bound must hold on its own.
constexpr DWORD kNoBudget = 60000;
constexpr UINT kWork = WM_APP + 7;

void postWork(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), kWork, i, 0));
}

// Leaves the queue empty for the next test.
void drainQueue() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class WaitingMessages : public testing::Test {
protected:
    void SetUp() override { drainQueue(); }
    void TearDown() override { drainQueue(); }
};

TEST_F(WaitingMessages, EveryWaitingMessageIsHandedOnInOrder) {
    postWork(50);
    std::vector<WPARAM> seen;
    handleWaitingMessages([&](const MSG& m) { if (m.message == kWork) seen.push_back(m.wParam); }, kNoBudget);
    ASSERT_EQ(seen.size(), 50u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
}

TEST_F(WaitingMessages, AStreamFasterThanThePassStillLetsItReturn) {
    // Every message handled brings another: a queue that never runs dry.
    postWork(3);
    int handled = 0;
    handleWaitingMessages(
        [&](const MSG& m) {
            if (m.message != kWork || ++handled > 1000) return;
            PostThreadMessageA(GetCurrentThreadId(), kWork, 0, 0);
        },
        kNoBudget);
    EXPECT_EQ(handled, 3) << "the pass handled messages posted after it began";
    // What came in meanwhile waits for the next pass.
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, kWork, kWork, PM_NOREMOVE));
}

TEST_F(WaitingMessages, ALeftoverMarkerOfAnEarlierPassDoesNotEndTheNext) {
    // A pass whose budget ran out before its marker leaves the marker behind.
    postWork(2);
    int handled = 0;
    const auto count = [&](const MSG& m) { if (m.message == kWork) ++handled; };
    handleWaitingMessages(count, 0);
    postWork(4);
    handleWaitingMessages(count, kNoBudget);
    EXPECT_EQ(handled, 6);
}

TEST_F(WaitingMessages, TheEndAskedForIsLeftForTheMainLoop) {
    postWork(1);
    bool quitAsked = false;
    handleWaitingMessages(
        [&](const MSG& m) {
            if (m.message == kWork && !quitAsked) {
                quitAsked = true;
                PostQuitMessage(7);
                postWork(1);  // handed on by the main loop, before the end
            }
        },
        kNoBudget);
    int later = 0;
    EXPECT_EQ(setup::win::runMessageLoop([&](const MSG& m) { if (m.message == kWork) ++later; }), 7);
    EXPECT_EQ(later, 1);
}

}  // namespace

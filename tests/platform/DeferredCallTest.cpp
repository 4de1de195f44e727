// Deferred calls: a burst of requests costs one run, at the end of the pass
// of posted messages or on the event loop's next turn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <vector>

#include "win/DeferredCall.h"
#include "win/MessageWindow.h"
#include "win/Messages.h"

namespace {

constexpr std::uint32_t kMsg = WM_USER + 1;

class Window : public MessageWindow {
public:
    std::function<void(TMessage&)> onMessage;
    void Dispatch(TMessage& message) override { onMessage(message); }
};

TEST(DeferredCall, ABurstOfMessagesRunsItOnceAfterTheLastOfThePass) {
    std::vector<int> order;  // message numbers; 0 for a run
    DeferredCall show([&] { order.push_back(0); });
    Window window;
    window.onMessage = [&](TMessage& m) {
        order.push_back(static_cast<int>(m.LParam));
        show.Request();
        if (m.LParam == 3) {
            PostMessage(window.Handle(), kMsg, 0, 4);  // the next pass's
        }
    };
    for (int i = 1; i <= 3; ++i) {
        PostMessage(window.Handle(), kMsg, 0, i);
    }
    // The pump's last pass shows its message before the pump returns.
    ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 4, 0}));
    EXPECT_FALSE(show.Due());
}

TEST(DeferredCall, OutsideAPassItRunsOnTheEventLoopsNextTurn) {
    int runs = 0;
    DeferredCall show([&] { ++runs; });
    show.Request();
    show.Request();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(DeferredCall, WorkThatAsksAgainRunsAgainLaterNotAtOnce) {
    int runs = 0;
    std::unique_ptr<DeferredCall> show;
    show = std::make_unique<DeferredCall>([&] {
        ++runs;
        show->Request();
    });
    show->Request();
    RunDeferredCalls();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(show->Due());
    RunDeferredCalls();
    EXPECT_EQ(runs, 2);
}

TEST(DeferredCall, OneDestroyedWhileDueNeverRuns) {
    int runs = 0;
    auto first = std::make_unique<DeferredCall>([&] { ++runs; });
    auto second = std::make_unique<DeferredCall>([&] { ++runs; });
    DeferredCall killer([&] { second.reset(); });
    killer.Request();
    first->Request();
    second->Request();
    first.reset();
    RunDeferredCalls();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace

// Posted messages: from any thread, in order, dropped once the window is gone,
// and pumped again from inside a handler.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "win/MessageWindow.h"
#include "win/Messages.h"

namespace {

// Two message numbers past WM_USER, so the tests can tell messages apart.
constexpr std::uint32_t kMsg = WM_USER + 1;
constexpr std::uint32_t kOther = WM_USER + 2;

// Records a copy of each message and the thread that dispatched it, then runs onMessage. The
// handler runs last, because it may destroy this window and nothing of it is touched afterwards.
class RecordingWindow : public MessageWindow {
public:
    std::vector<TMessage> received;
    std::vector<std::thread::id> threads;
    std::function<void(TMessage&)> onMessage;

    void Dispatch(TMessage& message) override {
        received.push_back(message);
        threads.push_back(std::this_thread::get_id());
        if (onMessage) {
            onMessage(message);
        }
    }
};

// There is no timeout: a condition that never holds leaves the test blocked in
// WaitAndProcessMessages.
void PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
        WaitAndProcessMessages();
    }
}

TEST(Messages, FromManyThreadsInPostingOrderOnTheGuiThread) {
    RecordingWindow window;
    constexpr int kThreads = 4;
    // 4 threads post 3000 messages each, 12000 in all.
    constexpr int kPerThread = 3000;  // more than the queue holds at first
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread posts its own number as WParam and a running count as LParam.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                ASSERT_TRUE(PostMessage(window.Handle(), kMsg, static_cast<WPARAM>(t), i));
            }
        });
    }
    for (auto& p : posters) {
        p.join();
    }
    PumpUntil([&] { return window.received.size() == kThreads * kPerThread; });

    // next holds one expected count per thread. Threads may interleave, but each one's LParam must
    // arrive as 0, 1, 2 and so on.
    std::vector<LPARAM> next(kThreads, 0);
    for (const TMessage& m : window.received) {
        ASSERT_EQ(m.Msg, kMsg);
        ASSERT_EQ(m.LParam, next[m.WParam]++) << "thread " << m.WParam;
    }
    // Every dispatch ran on the test thread, whichever thread posted the message.
    for (auto id : window.threads) {
        ASSERT_EQ(id, std::this_thread::get_id());
    }
}

TEST(Messages, KeepsOrderAcrossMessageNumbersAndWindows) {
    RecordingWindow a;
    RecordingWindow b;
    std::vector<int> order;
    a.onMessage = [&](TMessage& m) { order.push_back(static_cast<int>(m.LParam)); };
    b.onMessage = a.onMessage;
    // The posts alternate between windows and message numbers. One ProcessMessages call must
    // deliver all four in posting order.
    PostMessage(a.Handle(), kMsg, 0, 1);
    PostMessage(b.Handle(), kOther, 0, 2);
    PostMessage(a.Handle(), kOther, 0, 3);
    PostMessage(b.Handle(), kMsg, 0, 4);
    ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Messages, ToAWindowThatIsGoneAreDropped) {
    RecordingWindow survivor;
    WindowHandle goneHandle = 0;
    {
        RecordingWindow gone;
        goneHandle = gone.Handle();
        EXPECT_TRUE(PostMessage(goneHandle, kMsg, 0, 1));  // still queued when it goes
        PostMessage(survivor.Handle(), kMsg, 0, 2);
    }
    // A post to a destroyed window or to handle 0 is refused, while message 1, queued before its
    // window went, is dropped without reaching the survivor.
    EXPECT_FALSE(PostMessage(goneHandle, kMsg, 0, 3));
    EXPECT_FALSE(PostMessage(0, kMsg, 0, 4));
    ProcessMessages();
    ASSERT_EQ(survivor.received.size(), 1u);
    EXPECT_EQ(survivor.received[0].LParam, 2);

    RecordingWindow next;
    EXPECT_NE(next.Handle(), goneHandle);  // handles are never reused
}

TEST(Messages, AFullQueueDropsFurtherPostsUntilItIsDrained) {
    RecordingWindow window;
    std::thread flood([&] {
        // The queue is filled to exactly kMaxPostedMessages, and every post after that is refused.
        for (std::size_t i = 0; i < kMaxPostedMessages; ++i) {
            ASSERT_TRUE(PostMessage(window.Handle(), kMsg, 0, static_cast<LPARAM>(i)));
        }
        for (int i = 0; i < 1000; ++i) {
            EXPECT_FALSE(PostMessage(window.Handle(), kOther, 0, i));
        }
    });
    flood.join();
    ProcessMessages();
    ASSERT_EQ(window.received.size(), kMaxPostedMessages);
    // The last message received is still kMsg, so none of the refused kOther posts got in.
    EXPECT_EQ(window.received.back().Msg, kMsg);
    EXPECT_TRUE(PostMessage(window.Handle(), kOther, 0, 0));
    ProcessMessages();
    EXPECT_EQ(window.received.back().Msg, kOther);
}

TEST(Messages, AWindowDestroyedByItsOwnHandlerGetsNothingMore) {
    auto window = std::make_unique<RecordingWindow>();
    RecordingWindow other;
    // The first message destroys the window, so the second, still queued for its handle, must be
    // dropped while the other window's message is still delivered.
    window->onMessage = [&](TMessage&) { window.reset(); };
    WindowHandle handle = window->Handle();
    PostMessage(handle, kMsg, 0, 1);
    PostMessage(handle, kMsg, 0, 2);
    PostMessage(other.Handle(), kMsg, 0, 3);
    ProcessMessages();
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(other.received.size(), 1u);
}

TEST(Messages, ProcessMessagesInsideAHandlerContinuesTheQueueInOrder) {
    RecordingWindow window;
    std::vector<int> order;
    window.onMessage = [&](TMessage& m) {
        order.push_back(static_cast<int>(m.LParam));
        if (m.LParam == 1) {
            // Posted after the outer pass began, so outside its share; the
            // nested pump still gets it, after the rest of the backlog.
            PostMessage(window.Handle(), kMsg, 0, 5);
            ProcessMessages();  // an upload pumping while it waits
            order.push_back(-1);
        }
    };
    // Messages 1 to 4 are queued. The handler for 1 pumps from inside itself, so 2, 3, 4 and then
    // 5 run there before -1, and the outer pass finds nothing left.
    for (int i = 1; i <= 4; ++i) {
        PostMessage(window.Handle(), kMsg, 0, i);
    }
    ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, -1}));
}

// -1 marks where the event loop had its turn (a queued call).
TEST(Messages, AMessagePostedByAHandlerWaitsForTheNextPass) {
    RecordingWindow window;
    std::vector<int> order;
    QObject context;
    // Message 3 is posted while the pass that began with 1 and 2 is running. That pass ends with
    // 2, then the queued call adds -1, and 3 comes in the next pass.
    window.onMessage = [&](TMessage& m) {
        order.push_back(static_cast<int>(m.LParam));
        if (m.LParam == 1) {
            PostMessage(window.Handle(), kMsg, 0, 3);
            QMetaObject::invokeMethod(
                &context, [&] { order.push_back(-1); }, Qt::QueuedConnection);
        }
    };
    PostMessage(window.Handle(), kMsg, 0, 1);
    PostMessage(window.Handle(), kMsg, 0, 2);
    PumpUntil([&] { return order.size() == 4; });
    EXPECT_EQ(order, (std::vector<int>{1, 2, -1, 3}));
}

TEST(Messages, AnEndlessStreamLeavesTheEventLoopItsTurn) {
    // A device that never pauses: every message brings the next. The cap
    // only keeps a broken drain from running for ever.
    constexpr LPARAM kCap = 1000000;
    RecordingWindow window;
    window.onMessage = [&](TMessage& m) {
        // Each message posts the next one, so the queue is never empty until the cap is reached.
        if (m.LParam + 1 < kCap) {
            PostMessage(window.Handle(), kMsg, 0, m.LParam + 1);
        }
    };
    PostMessage(window.Handle(), kMsg, 0, 0);
    QEventLoop loop;
    QTimer::singleShot(20, &loop, [&] { loop.exit(); });
    // The 20 ms timer can only end exec if the drain hands control back to the event loop between
    // messages.
    loop.exec();
    ASSERT_FALSE(window.received.empty());
    EXPECT_LT(window.received.back().LParam, kCap - 1) << "the loop waited for the stream's end";
    // Whatever arrived came with no gaps and in order: received[i] carries LParam i.
    for (std::size_t i = 0; i < window.received.size(); ++i) {
        ASSERT_EQ(window.received[i].LParam, static_cast<LPARAM>(i));
    }
}

TEST(Messages, WaitAndProcessMessagesInsideAHandlerWakesForAnotherThreadsPost) {
    RecordingWindow window;
    std::promise<void> handlerWaiting;
    std::thread poster;
    bool nestedSeen = false;
    window.onMessage = [&](TMessage& m) {
        if (m.Msg != kMsg) {
            return;
        }
        // The poster thread waits until the handler is about to pump, then posts kOther. The
        // nested WaitAndProcessMessages must wake for that post from another thread. The thread is
        // started inside the handler and joined by the test.
        poster = std::thread([&, future = handlerWaiting.get_future()]() mutable {
            future.wait();
            PostMessage(window.Handle(), kOther, 0, 0);
        });
        handlerWaiting.set_value();
        // received is not empty here, because the kMsg being handled was recorded before onMessage
        // ran.
        PumpUntil([&] { return window.received.back().Msg == kOther; });
        nestedSeen = true;
    };
    PostMessage(window.Handle(), kMsg, 0, 0);
    PumpUntil([&] { return nestedSeen; });
    poster.join();
    EXPECT_EQ(window.received.size(), 2u);
}

TEST(Messages, ANestedEventLoopInsideAHandlerReceivesTheBacklog) {
    // A modal dialog shown from a handler runs Qt's own loop, not our pump.
    RecordingWindow window;
    QEventLoop modal;
    // Message 1 runs a nested QEventLoop. Messages 2 and 3 must reach the window inside it, and 3
    // ends it with code 0. The 5 s timer would end it with 1, which fails the check.
    window.onMessage = [&](TMessage& m) {
        if (m.LParam == 1) {
            QTimer::singleShot(5000, &modal, [&] { modal.exit(1); });  // only if broken
            EXPECT_EQ(modal.exec(), 0);
        } else if (m.LParam == 3) {
            modal.exit(0);
        }
    };
    for (int i = 1; i <= 3; ++i) {
        PostMessage(window.Handle(), kMsg, 0, i);
    }
    ProcessMessages();
    EXPECT_EQ(window.received.size(), 3u);
}

}  // namespace

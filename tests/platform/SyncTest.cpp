// The auto-reset event and the waitable thread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "win/Sync.h"
#include "win/Thread.h"

namespace {

// Sets do not add up: two Sets are taken by one Wait. Wait(0) checks without blocking.
TEST(AutoResetEvent, OneWaitConsumesAnySetsBeforeIt) {
    AutoResetEvent event;
    EXPECT_FALSE(event.TryConsume());
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.TryConsume());
    event.Set();
    EXPECT_TRUE(event.Wait(INFINITE));
    // With nothing set, a Wait of 1 ms times out and returns false.
    EXPECT_FALSE(event.Wait(1));
}

TEST(AutoResetEvent, WakesAWaiterOnAnotherThread) {
    AutoResetEvent event;
    std::thread setter([&] { event.Set(); });
    EXPECT_TRUE(event.Wait(INFINITE));
    setter.join();
}

// WaitFor returns true when no thread was started. Started stays true after the routine ends,
// until Join. The same Thread object can then start another routine.
TEST(Thread, WaitForTellsARunningRoutineFromAnEndedOne) {
    Thread thread;
    EXPECT_TRUE(thread.WaitFor(0));  // nothing started
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ran{false};
    thread.Start([&] {
        released.wait();
        ran = true;
    });
    EXPECT_TRUE(thread.Started());
    EXPECT_FALSE(thread.WaitFor(1));
    release.set_value();
    EXPECT_TRUE(thread.WaitFor(INFINITE));
    EXPECT_TRUE(ran);
    thread.Join();
    EXPECT_FALSE(thread.Started());

    thread.Start([] {});  // a handle can start the next thread
    EXPECT_TRUE(thread.WaitFor(INFINITE));
}

}  // namespace

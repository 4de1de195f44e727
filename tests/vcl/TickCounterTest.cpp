// The ticks of a deferred timer: counted at the timer's pace, kept across a
// change of interval or a stop, handed out once.
#include <gtest/gtest.h>

#include "vcl/TickCounter.h"

namespace {

using Clock = TickCounter::Clock;
using std::chrono::milliseconds;

const Clock::time_point t0 = Clock::now();

Clock::time_point At(int ms) {
    return t0 + milliseconds(ms);
}

TEST(TickCounter, CountsWholeIntervalsAndHandsEachOutOnce) {
    TickCounter ticks;
    EXPECT_EQ(ticks.Take(At(100)), 0u);  // never started
    ticks.Restart(At(0), 5, true);
    EXPECT_EQ(ticks.Take(At(4)), 0u);
    EXPECT_EQ(ticks.Take(At(5)), 1u);
    EXPECT_EQ(ticks.Take(At(9)), 0u);
    // Taking often loses no part of an interval: 17 ms hold three ticks.
    EXPECT_EQ(ticks.Take(At(17)), 2u);
    EXPECT_EQ(ticks.Take(At(17)), 0u);
    EXPECT_EQ(ticks.Take(At(1017)), 200u);
}

TEST(TickCounter, TicksDueBeforeARestartAreKept) {
    struct Case {
        const char* name;
        unsigned interval;
        bool running;
        int takeAt;
        std::uint64_t due;
    };
    // Started at 0 every 5 ms; restarted at 12 ms, two ticks due.
    const Case cases[] = {
        {"a new interval counts from the restart", 10, true, 25, 2 + 1},
        {"stopped: nothing more comes", 5, false, 1000, 2},
        {"an interval of 0 counts nothing", 0, true, 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickCounter ticks;
        ticks.Restart(At(0), 5, true);
        ticks.Restart(At(12), c.interval, c.running);
        EXPECT_EQ(ticks.Take(At(c.takeAt)), c.due);
        EXPECT_EQ(ticks.Take(At(c.takeAt)), 0u);
    }

    TickCounter taken;
    taken.Restart(At(0), 5, true);
    EXPECT_EQ(taken.Take(At(12)), 2u);
    taken.Restart(At(14), 5, true);  // the two ticks were handed out already
    EXPECT_EQ(taken.Take(At(18)), 0u);
    EXPECT_EQ(taken.Take(At(19)), 1u);
}

}  // namespace

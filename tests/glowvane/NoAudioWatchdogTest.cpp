// The no-audio watchdog: 50 ms ticks, more than 200 ms without a block.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NoAudioWatchdog.h"

namespace {

// Runs ticks on a script: 'b' a block was completed before the tick, '.' none.
// Returns per tick 'R' when it asked for a render (NoAudio set), '-' otherwise.
std::string Ticks(SpectrumState& state, const std::string& script) {
    std::string out;
    for (char c : script) {
        if (c == 'b') {
            state.NewAudio = 1;
        }
        const bool render = NoAudioWatchdogTick(state, 50);
        EXPECT_EQ(render, state.NoAudio != 0);
        out += render ? 'R' : '-';
    }
    return out;
}

TEST(NoAudioWatchdog, SilenceCountsFromTheLastBlockAndRendersFromTheSixthTick) {
    auto state = std::make_unique<SpectrumState>();
    // Five silent ticks only count (0, 50, 100, 150, 200 ms: not more than
    // 200); the sixth, about 300 ms after the last block, and every one
    // after it renders.
    EXPECT_EQ(Ticks(*state, "b......."), "------RR");
    EXPECT_EQ(state->SilentTicks, 5u);
    // A block clears everything on the next tick; counting starts over.
    EXPECT_EQ(Ticks(*state, "b.....b......"), "------------R");
    EXPECT_EQ(Ticks(*state, "bb.b.b"), "------");
}

TEST(NoAudioWatchdog, NoBlockEverMeansSilenceFromTheStart) {
    auto state = std::make_unique<SpectrumState>();
    EXPECT_EQ(Ticks(*state, "......"), "-----R");
}

TEST(NoAudioWatchdog, TheLimitFollowsTheInterval) {
    auto state = std::make_unique<SpectrumState>();
    // At 100 ms: 0, 100, 200 only count; 300 > 200.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(NoAudioWatchdogTick(*state, 100)) << tick;
    }
    EXPECT_TRUE(NoAudioWatchdogTick(*state, 100));
}

}  // namespace

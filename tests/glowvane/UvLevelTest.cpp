/*
 * Tests check three steps of the UV level: SwingLevel collects unsigned 8-bit samples and reports
 * how far they swing above and below silence, and CompressUvLevel maps a level through a gain
 * base. ComputeUvLevel, driven through a SpectrumState and a FakeAudio, writes its result into
 * DeviceBandLevels[UV_LEVEL_INDEX]. With AutoAdjVolume set it takes the mean channel level times
 * the master volume, otherwise the sample window's swing, and NoAudio forces zero either way. The
 * fixture starts every ComputeUvLevel test from a silent window and a gain base of 0.35.
 */
#include "UvLevel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "FakeAudio.h"
#include "SwingLevel.h"

namespace {

// The expected levels are exact multiples of 1/64, for example {130} gives (130 - 3 - 126) x 65/64
// = 1.015625, so exact comparison of doubles holds.
TEST(SwingLevelTest, MeasuresHowFarSamplesSwingAroundSilence) {
    struct Case {
        std::initializer_list<std::uint8_t> samples;
        double level;
    };
    const Case cases[] = {
        {{}, 0},
        {{127, 128, 127, 128}, 0},     // neither raises hi nor lowers lo
        {{0, 255}, 255.9375},          // full swing
        {{200, 200, 200}, 72.109375},  // (200 - 3 - 126) x 65/64
        {{200, 50, 128}, 149.296875},
        {{129}, 0},  // 129 - 3 - 126
        {{130}, 1.015625},
        {{100, 120}, 0},  // never above 128: hi stays 0
        {{128, 50}, 0},   // 128 is silence, not a rise
    };
    for (const Case& c : cases) {
        // A fresh SwingLevel for each case keeps the high and low marks of an earlier case from
        // leaking into the next.
        SwingLevel swing;
        for (std::uint8_t b : c.samples) {
            swing.Add(b);
        }
        EXPECT_EQ(swing.Level(), c.level);
    }
}

// Below the jump the expected values follow level / (level / 255 + gain base), e.g. 60 / (60/255 +
// 0.35) = 60 / 0.5853 = 102.51. From 229.5 the level passes through unchanged, and 255.9375 comes
// out as 255.
TEST(UvLevelTest, CompressionLiftsQuietLevelsAndJumpsAt229Point5) {
    struct Case {
        double level, gainBase, expected;
    };
    const Case cases[] = {
        {0, 0.35, 0},
        {60, 0.35, 102.51},
        {100, 0.35, 134.74},
        {149.296875, 0.35, 159.59},
        {200, 0.35, 176.32},
        {229.4, 0.35, 183.58},
        {229.5, 0.35, 229.5},
        {255.9375, 0.35, 255},
        {100, 1.0, 100 / (100 / 255.0 + 1.0)},
        {100, 0.01, 100 / (100 / 255.0 + 0.01)},
    };
    for (const Case& c : cases) {
        // A tolerance of 0.005 covers the expected values being written to two decimals.
        EXPECT_NEAR(CompressUvLevel(c.level, c.gainBase), c.expected, 0.005)
            << c.level << " with " << c.gainBase;
    }
}

// Every byte of the window starts at 128, which SwingLevel treats as silence, so a test gets a
// non-zero swing only from the bytes it writes itself.
class ComputeUvLevelTest : public ::testing::Test {
protected:
    ComputeUvLevelTest() : state_(std::make_unique<SpectrumState>()) {
        state_->ConfigBlock.GainBase = 0.35;
        state_->SampleWindow.fill(128);
        audio_.left = 100;
        audio_.right = 50;
        audio_.masterVolume = 0.8f;
    }
    // ComputeUvLevel writes only this slot, so it is the one the tests read.
    double UvLevel() const { return state_->DeviceBandLevels[UV_LEVEL_INDEX]; }

    std::unique_ptr<SpectrumState> state_;
    FakeAudio audio_;
};

TEST_F(ComputeUvLevelTest, FollowingTheVolumeTakesTheChannelLevels) {
    state_->ConfigBlock.AutoAdjVolume = true;
    ComputeUvLevel(*state_, audio_);
    // Channel levels 100 and 50 at master volume 0.8 give 60, which compresses at 0.35 to the same
    // 102.51 as in the CompressUvLevel table.
    EXPECT_NEAR(UvLevel(), 102.51, 0.005);  // (100 + 50) / 2 x 0.8 = 60
}

// The settings' gain base shapes the level: 60 / (60 / 255 + gain base).
TEST_F(ComputeUvLevelTest, TheSettingsGainBaseShapesTheLevel) {
    state_->ConfigBlock.AutoAdjVolume = true;
    for (const auto& [gainBase, expected] :
         {std::pair{0.01, 244.60}, std::pair{0.35, 102.51}, std::pair{1.0, 48.57}}) {
        state_->ConfigBlock.GainBase = gainBase;
        // The audio stays the same on every pass and only the gain base changes, e.g. 60 / (60/255
        // + 0.01) = 244.60.
        ComputeUvLevel(*state_, audio_);
        EXPECT_NEAR(UvLevel(), expected, 0.005) << gainBase;
    }
}

// AutoAdjVolume stays as the fixture left it, so the window is measured: 200, 50 and silence swing
// to 149.296875, as in the SwingLevel table, which compresses at 0.35 to 159.59.
TEST_F(ComputeUvLevelTest, OtherwiseTheWindowsSwing) {
    state_->SampleWindow[17] = 200;
    state_->SampleWindow[4000] = 50;
    ComputeUvLevel(*state_, audio_);
    EXPECT_NEAR(UvLevel(), 159.59, 0.005);

    state_->SampleWindow.fill(128);  // digital silence
    ComputeUvLevel(*state_, audio_);
    EXPECT_EQ(UvLevel(), 0.0);
}

TEST_F(ComputeUvLevelTest, NoAudioGivesZeroWhateverTheLevels) {
    state_->SampleWindow[0] = 255;
    state_->NoAudio = 1;
    for (bool follow : {false, true}) {
        state_->ConfigBlock.AutoAdjVolume = follow;
        // Preloading 99 shows that the zero was written by ComputeUvLevel and not just left from
        // before.
        state_->DeviceBandLevels[UV_LEVEL_INDEX] = 99;
        ComputeUvLevel(*state_, audio_);
        EXPECT_EQ(UvLevel(), 0.0);
    }
}

}  // namespace

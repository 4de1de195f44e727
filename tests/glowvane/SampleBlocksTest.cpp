/*
 * Tests how TakeAudioPacket moves captured bytes from a FakeAudio source into the state's
 * accumulator. It cuts whole blocks of AUDIO_BLOCK_SIZE (2048) samples into the two alternating
 * SampleBlocks and builds the FFT_SIZE (4096) SampleWindow from the newest two. The fixture
 * numbers every streamed byte by its position in the stream, so a block or window can be checked
 * against stream positions. Feed queues one packet and passes the fixture's accumulated_ count,
 * which the call updates. The render flag is only expected once two blocks exist, a new one was
 * just cut, and RenderEnabled is set.
 */
#include "SampleBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "FakeAudio.h"

namespace {

// Samples of a stream numbered from 0, so that every byte tells where in the
// stream it came from (modulo a prime, so blocks differ).
std::uint8_t StreamByte(std::uint64_t index) {
    // 251 does not divide 2048, so the same offset in consecutive blocks holds different bytes:
    // stream index 2048 gives 2048 % 251 = 40, not 0.
    return static_cast<std::uint8_t>(index % 251);
}

class SampleBlocksTest : public ::testing::Test {
protected:
    // Rendering starts enabled so the tests can see the render flag;
    // WithoutRenderingTheWindowIsStillMade clears it.
    SampleBlocksTest() : state_(std::make_unique<SpectrumState>()) { state_->RenderEnabled = 1; }

    // Queues the next `count` samples of the stream as one packet and hands
    // it over.
    AudioDataResult Feed(std::uint32_t count) {
        // streamed_ advances by `count`, so the next Feed continues the numbering where this one
        // stopped.
        std::vector<std::uint8_t> packet(count);
        for (auto& b : packet) {
            b = StreamByte(streamed_++);
        }
        audio_.packets.push_back(std::move(packet));
        // accumulated_ is passed by reference, and TakeAudioPacket leaves in it the samples still
        // waiting for a full block.
        return TakeAudioPacket(*state_, accumulated_, audio_);
    }

    // The window should hold the stream's samples [end - 4096, end).
    void ExpectWindowEndsAt(std::uint64_t end) {
        // Window slot t holds stream sample end - 4096 + t, so callers pass an `end` of at least
        // 4096.
        for (std::uint64_t t = 0; t < FFT_SIZE; ++t) {
            ASSERT_EQ(state_->SampleWindow[t], StreamByte(end - FFT_SIZE + t)) << "t = " << t;
        }
    }

    std::unique_ptr<SpectrumState> state_;
    std::uint32_t accumulated_ = 0;
    std::uint64_t streamed_ = 0;
    FakeAudio audio_;
};

TEST_F(SampleBlocksTest, CollectsUntilABlockIsCompleteThenCutsIt) {
    // 480 samples are less than one block, so they only wait in the accumulator and nothing is
    // passed on.
    AudioDataResult r = Feed(480);
    EXPECT_EQ(accumulated_, 480u);
    EXPECT_FALSE(r.passOn);
    EXPECT_FALSE(r.render);
    EXPECT_EQ(state_->NewAudio, 0);

    for (int i = 0; i < 3; ++i) {
        Feed(480);
    }
    ASSERT_EQ(accumulated_, 1920u);
    // The fifth packet brings the total to 2400; one block of 2048 is cut and 2400 - 2048 = 352
    // samples remain, which are stream samples 2048 to 2399.
    r = Feed(480);
    EXPECT_TRUE(r.passOn);
    EXPECT_FALSE(r.render);  // the first block starts no transform
    EXPECT_EQ(state_->NewAudio, 1);
    EXPECT_EQ(accumulated_, 352u);
    for (std::uint32_t i = 0; i < 352; ++i) {
        ASSERT_EQ(state_->SampleAccumulator[i], StreamByte(2048 + i));
    }
    for (std::uint32_t i = 0; i < AUDIO_BLOCK_SIZE; ++i) {
        ASSERT_EQ(state_->SampleBlocks[0][i], StreamByte(i));
    }
    EXPECT_EQ(state_->BlockIndex, 1u);
    EXPECT_EQ(state_->BothBlocksFilled, 0);
}

TEST_F(SampleBlocksTest, BlocksAlternateAndEachNewOneEndsTheWindow) {
    struct Step {
        std::uint32_t blockIndexAfter;
        bool render;
    };
    // The first block goes into slot 0 and points BlockIndex at 1 without rendering; from the
    // second on, both slots are full and each new block renders.
    const Step steps[] = {{1, false}, {0, true}, {1, true}, {0, true}, {1, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const AudioDataResult r = Feed(AUDIO_BLOCK_SIZE);
        EXPECT_TRUE(r.passOn);
        EXPECT_EQ(r.render, steps[i].render) << "block " << i;
        EXPECT_EQ(state_->BlockIndex, steps[i].blockIndexAfter) << "block " << i;
        EXPECT_EQ(state_->BothBlocksFilled, i >= 1 ? 1 : 0) << "block " << i;
        if (steps[i].render) {
            ExpectWindowEndsAt(streamed_);
        }
    }
}

TEST_F(SampleBlocksTest, WithoutRenderingTheWindowIsStillMade) {
    state_->RenderEnabled = 0;
    Feed(AUDIO_BLOCK_SIZE);
    const AudioDataResult r = Feed(AUDIO_BLOCK_SIZE);
    EXPECT_TRUE(r.passOn);
    EXPECT_FALSE(r.render);
    ExpectWindowEndsAt(streamed_);
}

TEST_F(SampleBlocksTest, NoPacketChangesNothingButIsPassedOn) {
    Feed(1000);
    const AudioDataResult r = TakeAudioPacket(*state_, accumulated_, audio_);
    EXPECT_TRUE(r.passOn);
    EXPECT_FALSE(r.render);
    EXPECT_EQ(accumulated_, 1000u);
    EXPECT_EQ(state_->NewAudio, 0);
}

TEST_F(SampleBlocksTest, APacketOfSeveralBlocksIsCutWholeAndRenderedOnce) {
    // One packet of 3 × 2048 + 5 samples cuts three blocks and leaves 5; the window ends at sample
    // 6144, and render is reported once for the whole packet.
    const AudioDataResult r = Feed(3 * AUDIO_BLOCK_SIZE + 5);
    EXPECT_TRUE(r.passOn);
    EXPECT_TRUE(r.render);
    EXPECT_EQ(accumulated_, 5u);
    ExpectWindowEndsAt(3 * AUDIO_BLOCK_SIZE);
    EXPECT_EQ(state_->BlockIndex, 1u);  // blocks 0, 1, 0 were filled
}

TEST_F(SampleBlocksTest, TheFillStaysBelowABlockWhateverThePacketSizes) {
    // The fixed seed makes the 2000 packet sizes the same on every run; a size of up to 9000 can
    // cut up to four blocks at once.
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint32_t> size(0, 9000);
    std::uint64_t blocksCut = 0;
    for (int message = 0; message < 2000; ++message) {
        const AudioDataResult r = Feed(size(rng));
        ASSERT_LT(accumulated_, static_cast<std::uint32_t>(AUDIO_BLOCK_SIZE));
        ASSERT_EQ(accumulated_, streamed_ % AUDIO_BLOCK_SIZE);
        const std::uint64_t cut = streamed_ / AUDIO_BLOCK_SIZE;
        // Render is expected only when at least two blocks have been cut in all and this packet
        // cut at least one of them.
        ASSERT_EQ(r.render, cut >= 2 && cut > blocksCut) << "message " << message;
        if (r.render) {
            ExpectWindowEndsAt(cut * AUDIO_BLOCK_SIZE);
        }
        blocksCut = cut;
    }
}

TEST_F(SampleBlocksTest, APacketLargerThanTheRoomLeftIsNotTaken) {
    Feed(100);
    // Stereo bytes of a packet as large as the capture's whole buffer.
    audio_.packets.emplace_back(SAMPLE_ACCUMULATOR_SIZE / 2, 200);
    // The packet is larger than the 100 samples already held leave room for, so it stays out of
    // the accumulator, yet the call still passes on.
    const AudioDataResult r = TakeAudioPacket(*state_, accumulated_, audio_);
    EXPECT_EQ(audio_.lastRoom, SAMPLE_ACCUMULATOR_SIZE - 100);
    EXPECT_TRUE(r.passOn);
    EXPECT_EQ(accumulated_, 100u);

    // Into an empty accumulator it fits exactly, and every block is cut.
    Feed(AUDIO_BLOCK_SIZE - 100);
    ASSERT_EQ(accumulated_, 0u);
    audio_.packets.emplace_back(SAMPLE_ACCUMULATOR_SIZE / 2, 200);
    TakeAudioPacket(*state_, accumulated_, audio_);
    // With the accumulator empty, the room offered is the whole accumulator, so the same packet
    // now fits.
    EXPECT_EQ(audio_.lastRoom, SAMPLE_ACCUMULATOR_SIZE);
    EXPECT_EQ(accumulated_, 0u);
    // Every block of that packet is cut, so the window consists only of its bytes.
    EXPECT_TRUE(std::all_of(state_->SampleWindow.begin(), state_->SampleWindow.end(),
                            [](std::uint8_t b) { return b == 200; }));
}

// A source that claims more samples than it had room for is not believed.
TEST_F(SampleBlocksTest, ALengthBeyondTheRoomIsIgnored) {
    // The source reports one sample more than the room it was given.
    struct Liar : FakeAudio {
        int ReadSamples(std::uint8_t*, std::uint32_t room, std::uint32_t* len) override {
            *len = room + 1;
            return 1;
        }
    } liar;
    const AudioDataResult r = TakeAudioPacket(*state_, accumulated_, liar);
    EXPECT_TRUE(r.passOn);
    // The claimed length is not counted, so the accumulator stays empty.
    EXPECT_EQ(accumulated_, 0u);
}

}  // namespace

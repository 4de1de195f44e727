// The protocol's plain pieces: cutting a block into chunks, putting a reply
// together again, the version check.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "BlockChunker.h"
#include "ReplyAssembler.h"
#include "ReportFrame.h"
#include "VersionCheck.h"

namespace {

// Drives a BlockChunker until Done() and gives each chunk its own 64-byte frame. It also checks
// that the number of frames produced matches the ReportCount() the chunker announced up front.
std::vector<std::array<std::uint8_t, 64>> Chunks(std::uint8_t code, std::uint16_t value,
                                                 const std::vector<std::uint8_t>& block) {
    BlockChunker chunker(code, value, block.data(), static_cast<std::uint32_t>(block.size()));
    std::vector<std::array<std::uint8_t, 64>> frames;
    while (!chunker.Done()) {
        // emplace_back() value-initialises the array, so every frame starts as 64 zero bytes
        // before Next writes into it.
        frames.emplace_back();
        chunker.Next(frames.back().data());
    }
    EXPECT_EQ(frames.size(), chunker.ReportCount());
    return frames;
}

// Fills the block with the numbers 1, 2, 3 and so on. Because the element type is uint8_t, the
// count wraps after 255 to 0. Within any 256 bytes no value repeats, so a chunk copied to the
// wrong place changes the joined result.
std::vector<std::uint8_t> Block(std::size_t size) {
    std::vector<std::uint8_t> block(size);
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    return block;
}

// Each case gives a block length, the reports expected and the last chunk's length. For example,
// 2416 = 43 × 56 + 8, which gives 44 reports with 8 bytes in the last. 114632 = 2047 × 56 exactly,
// so its last chunk is full. A length of 0 gives no frames at all.
TEST(BlockChunker, CutsABlockIntoChunksOf56WithValueAndTotal) {
    struct Case {
        std::size_t length;
        std::size_t reports;
        int lastLength;
    };
    for (const Case& c : {Case{2416, 44, 8}, Case{56, 1, 56}, Case{57, 2, 1}, Case{1, 1, 1},
                          Case{0, 0, 0}, Case{114632, 2047, 56}}) {
        const std::vector<std::uint8_t> block = Block(c.length);
        // The checks below fix the frame layout: byte 0 is the code, byte 1 the chunk length,
        // bytes 2–3 the value, bytes 4–7 the total length, and the payload starts at byte 8.
        const auto frames = Chunks(13, 0x0305, block);
        ASSERT_EQ(frames.size(), c.reports) << c.length;
        std::vector<std::uint8_t> joined;
        for (const auto& frame : frames) {
            EXPECT_EQ(frame[0], 13);
            EXPECT_EQ(FrameU16(frame.data(), 2), 0x0305);
            EXPECT_EQ(FrameU32(frame.data(), 4), c.length);
            // Only as many payload bytes as byte 1 claims are joined, so the joined block matches
            // only if every chunk length is right.
            joined.insert(joined.end(), frame.begin() + 8, frame.begin() + 8 + frame[1]);
            // What a chunk does not carry is zero.
            for (int i = 8 + frame[1]; i < 64; ++i) {
                ASSERT_EQ(frame[static_cast<std::size_t>(i)], 0);
            }
        }
        // The zero-length case has no frames, so there is no last frame to check.
        if (!frames.empty()) {
            EXPECT_EQ(frames.back()[1], c.lastLength);
        }
        EXPECT_EQ(joined, block);
    }
}

// A reply of `code` cut as the keyboard cuts it, for `value`.
std::vector<std::array<std::uint8_t, 64>> Reply(std::uint8_t code, std::uint16_t value) {
    // Looks up the code in kReplyBlocks and cuts a block of that entry's size; a code missing from
    // the table gives no frames.
    for (const ReplyBlock& block : kReplyBlocks) {
        if (block.Code == code) {
            return Chunks(code, value, Block(block.BlockSize));
        }
    }
    return {};
}

// For every table entry, Step must return true on the last chunk and false on each earlier one.
// Held() falls back to 0 once the block is whole.
TEST(ReplyAssembler, CompletesEveryReplyOfTheTableOnItsLastChunk) {
    for (const ReplyBlock& info : kReplyBlocks) {
        ReplyAssembler assembler(info);
        const auto frames = Reply(info.Code, 0);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const bool complete = assembler.Step(frames[i].data());
            ASSERT_EQ(complete, i + 1 == frames.size()) << int(info.Code) << " chunk " << i;
        }
        const std::vector<std::uint8_t> expected = Block(info.BlockSize);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), assembler.Block()));
        EXPECT_EQ(assembler.Held(), 0);
    }
    // 432 bytes in chunks of 56: the 8th chunk (40 bytes) completes.
    EXPECT_EQ(Reply(2, 0).size(), 8u);
    EXPECT_EQ(Reply(2, 0).back()[1], 40);
}

// The first chunk brings 8 of the 10 bytes, so the block is not yet complete. The frame's
// remaining bytes are zero, so its index is 0.
TEST(ReplyAssembler, OvershootingChunkCompletesAndItsSurplusIsDropped) {
    ReplyAssembler assembler(kReplyBlocks[4]);  // 21: 10 bytes
    std::uint8_t frame[64] = {21, 8};
    EXPECT_FALSE(assembler.Step(frame));
    frame[1] = 56;  // 8 + 56 > 10
    EXPECT_TRUE(assembler.Step(frame));
    EXPECT_EQ(assembler.Held(), 0);
}

// Only the last chunk carries index 3; the earlier ones carry 0. Index() reporting 3 therefore
// shows it is read from the completing chunk.
TEST(ReplyAssembler, TakesTheIndexOfTheCompletingChunk) {
    ReplyAssembler assembler(kReplyBlocks[2]);  // 11: function layers
    auto frames = Reply(11, 0);
    PutFrameU16(frames.back().data(), 2, 3);
    bool complete = false;
    for (const auto& frame : frames) {
        complete = assembler.Step(frame.data());
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(assembler.Index(), 3);
}

// Each case names a code, the index sent, and whether the block is kept. For example, code 11
// keeps index 7 but drops 8, and code 26 keeps 99 but drops 100.
TEST(ReplyAssembler, BadFramesNeverReachPastTheFrameOrTheArea) {
    // A chunk length above 56 is held to 56: 255 claimed, 56 taken.
    ReplyAssembler triggerLayer(kReplyBlocks[3]);  // 13: 2832 bytes
    std::uint8_t frame[64] = {13, 255};
    EXPECT_FALSE(triggerLayer.Step(frame));
    EXPECT_EQ(triggerLayer.Held(), 56);

    // An index past the area's count drops the block it completes.
    struct Case {
        std::uint8_t code;
        std::uint16_t index;
        bool taken;
    };
    for (const Case& c : {Case{11, 7, true}, Case{11, 8, false}, Case{13, 8, false},
                          Case{26, 99, true}, Case{26, 100, false}, Case{26, 0xFFFF, false},
                          Case{28, 0xFFFF, true}, Case{52, 500, true}}) {
        const ReplyBlock* info = nullptr;
        // If a code appears more than once, the last matching entry is used.
        for (const ReplyBlock& block : kReplyBlocks) {
            info = block.Code == c.code ? &block : info;
        }
        ReplyAssembler assembler(*info);
        bool complete = false;
        for (const auto& chunk : Reply(c.code, c.index)) {
            EXPECT_FALSE(assembler.Dropped());  // nothing is dropped before the block is whole
            complete = assembler.Step(chunk.data());
        }
        EXPECT_EQ(complete, c.taken) << int(c.code) << " " << c.index;
        // A dropped block is told apart from one still arriving.
        EXPECT_EQ(assembler.Dropped(), !c.taken) << int(c.code) << " " << c.index;
        EXPECT_EQ(assembler.Held(), 0);  // the next block starts afresh either way
    }
}

// Feeds code 2 all but its last chunk, so 7 × 56 = 392 bytes are held. After ResetAll, the
// complete reply must assemble again from its first chunk and come out equal to the original
// block.
TEST(ReplyAssembler, ResetDropsAHalfBlock) {
    ReplyAssemblers all;
    const auto frames = Reply(2, 0);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        all.For(2).Step(frames[i].data());
    }
    EXPECT_EQ(all.For(2).Held(), 7 * 56);
    all.ResetAll();
    bool complete = false;
    for (const auto& frame : frames) {
        complete = all.For(2).Step(frame.data());
    }
    EXPECT_TRUE(complete);
    const std::vector<std::uint8_t> expected = Block(432);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), all.For(2).Block()));
}

// In these cases, (1,4,1) and (2,3,2) give 0. A different firmware value sets 4, a different
// bootloader value sets 2, and an unknown hardware value gives 1. 0x14 sets 4, so the whole
// firmware byte is compared, not just its low half.
TEST(VersionCheck, FitsOnlyTheTwoKnownSets) {
    struct Case {
        std::uint8_t hw, fw, bl, flags;
    };
    for (const Case& c :
         {Case{1, 4, 1, 0}, Case{2, 3, 2, 0}, Case{1, 3, 1, 4}, Case{2, 4, 2, 4}, Case{1, 4, 2, 2},
          Case{2, 2, 1, 6}, Case{3, 4, 1, 1}, Case{0, 4, 1, 1}, Case{1, 0x14, 1, 4}}) {
        EXPECT_EQ(CompatibilityFlags(c.hw, c.fw, c.bl), c.flags)
            << int(c.hw) << "," << int(c.fw) << "," << int(c.bl);
    }
}

}  // namespace

// The keyboard protocol: every read answers its block in the expected
// chunks, every write is stored, setters change the lighting block, and
// frames the keyboard does not understand change nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codes.h"
#include "KeyboardModel.h"
#include "ModelHelpers.h"

namespace kbdsim {
namespace {

using test::Pattern;
using test::Payload;
using test::Send;
using test::Upload;

// Builds the bytes a read reply should carry straight from the model's areas, so the read test
// checks content as well as framing. The hardware description is split at byte 432: code 2 is its
// first part and code 3 the rest. The index matters only for the per-layer, per-group and
// per-picture arrays. An unknown reply code gives an empty vector, which only an empty payload
// would match.
std::vector<std::uint8_t> Expected(const KeyboardModel& m, std::uint8_t replyCode, int index) {
    const DeviceAreas& a = m.Areas();
    // Copies whatever range a block is into a vector, so it compares directly with what Payload
    // returns.
    auto v = [](auto& bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    switch (replyCode) {
        case 2:
            return {a.hwConfig.begin(), a.hwConfig.begin() + 432};
        case 3:
            return {a.hwConfig.begin() + 432, a.hwConfig.end()};
        case 11:
            return v(a.fnLayers[static_cast<std::size_t>(index)]);
        case 13:
            return v(a.trigLayers[static_cast<std::size_t>(index)]);
        case 21:
            return v(a.layerState);
        case 26:
            return v(a.macros[static_cast<std::size_t>(index)]);
        case 28:
            return v(a.lockKeys);
        case 31:
            return v(a.lighting);
        case 52:
            return v(a.pictures[static_cast<std::size_t>(index)]);
        case 70:
            return v(a.buzzer);
        default:
            return {};
    }
}

// One read to check: the command and index sent, the reply code expected in byte 0 of every frame,
// the total block size echoed in bytes 4..7, and the number of frames expected.
struct ReadCase {
    std::uint8_t command;
    std::uint8_t index;
    std::uint8_t reply;
    std::size_t size;
    std::size_t reports;
};

// Each case sends one short read command and expects the block back in frames of at most 56
// payload bytes, so the report count is the size divided by 56, rounded up: 432 is seven full
// chunks plus 40 bytes (8 reports), 362 is six full chunks plus 26 (7), and 2832 is 50 full chunks
// plus 32 (51).
TEST(KeyboardModelTest, EveryReadAnswersItsBlockInChunksOf56) {
    const ReadCase cases[] = {
        {4, 0, 2, 432, 8},    {5, 0, 3, 1984, 36},    {10, 7, 11, 1408, 26}, {12, 3, 13, 2832, 51},
        {20, 0, 21, 10, 1},   {25, 99, 26, 2048, 37}, {27, 0, 28, 1024, 19}, {30, 0, 31, 362, 7},
        {51, 42, 52, 396, 8}, {70, 0, 70, 22, 1},
    };
    // A fresh model per case keeps each comparison against default contents.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(int(c.command));
        KeyboardModel m;
        const auto replies = Send(m, ShortFrame(c.command, c.index));
        ASSERT_EQ(replies.size(), c.reports);
        std::size_t rest = c.size;
        for (const Frame& f : replies) {
            EXPECT_EQ(f[0], c.reply);
            // The length byte is min(56, bytes still owed), so only the last frame may be short;
            // rest counts down to zero across the frames.
            EXPECT_EQ(f[1], std::min<std::size_t>(56, rest));
            // Every chunk echoes the requested index in bytes 2..3 and the whole block size in
            // bytes 4..7, not just the first one.
            EXPECT_EQ(GetU16(&f[2]), c.index);
            EXPECT_EQ(GetU32(&f[4]), c.size);
            rest -= f[1];
        }
        EXPECT_EQ(Payload(replies), Expected(m, c.reply, c.index));
    }
}

TEST(KeyboardModelTest, VersionReplyCarriesTheThreeVersions) {
    ModelConfig config;
    // The reply is code 1 followed by the three configured version bytes in order, hence
    // ShortFrame(1, 2, 3, 2).
    config.versions = {2, 3, 2};
    KeyboardModel m(config);
    const auto replies = Send(m, ShortFrame(kb::GetVersion));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ShortFrame(1, 2, 3, 2));
}

// One upload followed by a read that must show it. The three lighting writes (40, 41, 50) land
// inside the 362-byte block read by command 30, at offsets worked out from their index.
struct WriteCase {
    std::uint8_t writeCode;
    std::uint16_t value;
    std::size_t size;
    std::uint8_t readCommand;
    std::size_t offsetInReply;  // where the written bytes sit in the read block
};

TEST(KeyboardModelTest, WhatIsWrittenIsReadBack) {
    // Offsets of the lighting writes: code 40 with index 3 lands at 118 + 3*54 = 280 and ends at
    // 334, where the 9-byte entries of code 41 begin; index 2 puts those at 352..360. Code 50's 40
    // bytes sit at 78..117, just before 118.
    const WriteCase cases[] = {
        {11, 5, 1408, 10, 0},  {13, 2, 2832, 12, 0},          {21, 0, 10, 20, 0},
        {26, 63, 2048, 25, 0}, {28, 0, 1024, 27, 0},          {52, 99, 396, 51, 0},
        {71, 0, 22, 70, 0},    {40, 3, 54, 30, 118 + 3 * 54}, {41, 2, 9, 30, 334 + 2 * 9},
        {50, 0, 40, 30, 78},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(int(c.writeCode));
        KeyboardModel m;
        // Seeding the pattern with the write code gives each case different bytes, so data left by
        // another write cannot match by chance.
        const auto data = Pattern(c.size, c.writeCode);
        // Uploads are acknowledged with nothing: the model must send no reply at all for any
        // chunk.
        EXPECT_TRUE(Upload(m, c.writeCode, c.value, data).empty());
        const auto block =
            Payload(Send(m, ShortFrame(c.readCommand, static_cast<std::uint8_t>(c.value))));
        // Checked before std::equal so a short block fails the test instead of reading past its
        // end.
        ASSERT_GE(block.size(), c.offsetInReply + c.size);
        EXPECT_TRUE(std::equal(data.begin(), data.end(),
                               block.begin() + static_cast<std::ptrdiff_t>(c.offsetInReply)));
    }
}

// 2416 bytes are uploaded in one block but read back as the 432-byte and 1984-byte halves that
// Expected splits at byte 432.
TEST(KeyboardModelTest, WrittenHardwareDescriptionIsReadBackInItsTwoHalves) {
    KeyboardModel m;
    const auto data = Pattern(2416, 6);
    Upload(m, kb::WriteHwConfig, 0, data);
    auto both = Payload(Send(m, ShortFrame(kb::ReadHwConfig1)));
    const auto second = Payload(Send(m, ShortFrame(kb::ReadHwConfig2)));
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(both, data);
}

TEST(KeyboardModelTest, UploadStoresOnlyTheLayerItNames) {
    KeyboardModel m;
    const DeviceAreas before = m.Areas();
    Upload(m, kb::FnLayerData, 4, Pattern(1408, 1));
    // Only the named layer may change; every other function layer must keep its default bytes.
    for (int layer = 0; layer < kLayers; ++layer) {
        if (layer != 4) {
            EXPECT_EQ(m.Areas().fnLayers[layer], before.fnLayers[layer]) << layer;
        }
    }
}

// Each frame here is malformed or out of range: a length byte of 57 (over 56), a length of 0,
// layer 8 and macro group 100 (the read cases show 7 and 99 as valid), a declared total of 11 for
// the 10-byte layer-state block, out-of-range reads, setters with rejected values, an unknown
// code, a zeroed frame and a boot-loader command sent in keyboard mode.
TEST(KeyboardModelTest, FramesItDoesNotUnderstandChangeNothing) {
    Frame tooLong = ShortFrame(kb::FnLayerData, 57);
    PutU32(&tooLong[4], 1408);
    Frame empty = ShortFrame(kb::FnLayerData, 0);
    PutU32(&empty[4], 1408);
    Frame layer8 = ShortFrame(kb::FnLayerData, 56, 8);
    PutU32(&layer8[4], 1408);
    Frame group100 = ShortFrame(kb::MacroData, 56, 100);
    PutU32(&group100[4], 2048);
    Frame wrongTotal = ShortFrame(kb::LayerStateData, 10);
    PutU32(&wrongTotal[4], 11);
    std::fill(wrongTotal.begin() + 8, wrongTotal.begin() + 18, 7);
    const Frame frames[] = {
        tooLong,
        empty,
        layer8,
        group100,
        wrongTotal,
        ShortFrame(kb::ReadFnLayer, 8),
        ShortFrame(kb::ReadMacro, 100),
        ShortFrame(kb::ReadPicture, 100),
        ShortFrame(kb::SetIndicator, 3, 0xFF),
        ShortFrame(kb::SetEffect, 23),
        ShortFrame(kb::SetEffectSpeed, 65),
        ShortFrame(kb::SetEffectParam, 0),
        ShortFrame(0x99),
        Frame{},
        ShortFrame(bl::FwData, 10),
    };
    // One model takes every frame in turn, so a change made by any earlier frame would also fail
    // every later comparison.
    KeyboardModel m;
    const DeviceAreas before = m.Areas();
    for (const Frame& f : frames) {
        SCOPED_TRACE(int(f[0]));
        EXPECT_TRUE(Send(m, f).empty());
        EXPECT_TRUE(m.Areas() == before);
        // The mode is checked too, so none of these frames may switch to the boot loader.
        EXPECT_EQ(m.GetMode(), Mode::Keyboard);
    }
}

// A copy of chunk 3 with a length byte of 200 is slipped in before chunk 4. The model must drop it
// and still accept the real chunk 4 as the next part of the 26-chunk upload (1408 / 56, rounded
// up).
TEST(KeyboardModelTest, IgnoredChunkInsideAnUploadDoesNotDisturbIt) {
    KeyboardModel m;
    const auto data = Pattern(1408, 2);
    std::vector<Frame> chunks;
    AppendBlock(kb::FnLayerData, 1, data, chunks);
    Frame bad = chunks[3];
    bad[1] = 200;
    chunks.insert(chunks.begin() + 4, bad);
    for (const Frame& c : chunks) {
        Send(m, c);
    }
    EXPECT_TRUE(std::equal(data.begin(), data.end(), m.Areas().fnLayers[1].begin()));
}

// Ten of the 26 chunks go to layer 2, then a full upload names layer 3. Layer 3 must hold the new
// data, and layer 2's first byte must not be lost[0] (3*13 + 1 = 40), so not even the chunks
// already received were stored.
TEST(KeyboardModelTest, UploadThatChangesLayerHalfWayStartsOver) {
    KeyboardModel m;
    const auto lost = Pattern(1408, 3);
    const auto data = Pattern(1408, 4);
    std::vector<Frame> half;
    AppendBlock(kb::FnLayerData, 2, lost, half);
    half.resize(10);
    for (const Frame& c : half) {
        Send(m, c);
    }
    Upload(m, kb::FnLayerData, 3, data);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), m.Areas().fnLayers[3].begin()));
    EXPECT_NE(m.Areas().fnLayers[2][0], lost[0]);
}

TEST(KeyboardModelTest, SettersChangeTheLightingBlock) {
    KeyboardModel m;
    // A reference, so the checks below see each setter's effect without reading the block again.
    auto& l = m.Areas().lighting;
    // With 15 effects, built-in effects are 0..14 and custom groups follow from 15: 16 is custom
    // group 1, and 22, the wrap target of PrevEffect, is the last.
    ASSERT_EQ(l[light::EffectCount], 15);

    Send(m, ShortFrame(kb::PrevEffect));
    EXPECT_EQ(l[light::CurrentEffect], 22)
        << "previous of the first effect wraps to the last custom group";
    Send(m, ShortFrame(kb::NextEffect));
    EXPECT_EQ(l[light::CurrentEffect], 0);

    Send(m, ShortFrame(kb::SetEffect, 3));
    Send(m, ShortFrame(kb::SetEffectSpeed, 40));
    Send(m, ShortFrame(kb::SetEffectParam, 9));
    // Built-in effect speeds are 16-bit values at 6 + 2*effect (effect 3: bytes 12..13);
    // parameters are single bytes at 36 + effect (byte 39).
    EXPECT_EQ(GetU16(&l[6 + 2 * 3]), 40);
    EXPECT_EQ(l[36 + 3], 9);

    Send(m, ShortFrame(kb::SetEffect, 16));  // custom effect group 1
    Send(m, ShortFrame(kb::SetEffectSpeed, 33));
    // Custom groups keep 5 bytes each from byte 78, with the speed at offset 3: group 1's speed is
    // at 78 + 5 + 3 = 86. This is the 40-byte area that write code 50 fills.
    EXPECT_EQ(GetU16(&l[78 + 5 * 1 + 3]), 33);
    // A whole copy, so any byte the ignored parameter setter touched would show in the comparison.
    const auto beforeParam = l;
    Send(m, ShortFrame(kb::SetEffectParam, 5));
    EXPECT_EQ(l, beforeParam) << "a custom group has no parameter";

    Send(m, ShortFrame(kb::SetLedColor, 10, 20, 30));
    EXPECT_EQ(l[3], 10);
    EXPECT_EQ(l[4], 20);
    EXPECT_EQ(l[5], 30);

    // Indicator entries are 9 bytes each from byte 51, so indicator 1 takes bytes 60..68 straight
    // from frame bytes 2..10.
    Frame indicator = ShortFrame(kb::SetIndicator, 1);
    for (int i = 0; i < 9; ++i) {
        indicator[2 + i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    Send(m, indicator);
    EXPECT_TRUE(std::equal(l.begin() + 60, l.begin() + 69, indicator.begin() + 2));

    // The power-off value is the last byte, 361, of the 362-byte lighting block.
    Send(m, ShortFrame(kb::SetPowerOff, 0x7B));
    EXPECT_EQ(l[361], 0x7B);
}

// A 1024-byte block takes 19 chunks (18*56 = 1008, then 16), so sending 18 leaves only the last
// chunk owed when the boot loader is entered.
TEST(KeyboardModelTest, EnterBootLoaderSwitchesModeAndForgetsHalfUploads) {
    KeyboardModel m;
    std::vector<Frame> half;
    AppendBlock(kb::LockKeyData, 0, Pattern(1024, 1), half);
    half.resize(18);
    for (const Frame& c : half) {
        Send(m, c);
    }
    EXPECT_TRUE(Send(m, ShortFrame(kb::EnterBootLoader)).empty());
    EXPECT_EQ(m.GetMode(), Mode::BootLoader);
    EXPECT_TRUE(Send(m, ShortFrame(kb::GetVersion)).empty())
        << "the boot loader has no keyboard version";
    // Switches back directly, to check what state the keyboard mode kept across the switch.
    m.SetMode(Mode::Keyboard);
    // The last chunk alone does not complete the block begun before the switch.
    const DeviceAreas before = m.Areas();
    std::vector<Frame> all;
    AppendBlock(kb::LockKeyData, 0, Pattern(1024, 1), all);
    // Sending only the final chunk. Had the half-finished upload survived the mode switch, this
    // chunk would complete it and change the lock keys.
    Send(m, all.back());
    EXPECT_TRUE(m.Areas() == before);
}

TEST(KeyboardModelTest, DefaultsArePlausible) {
    KeyboardModel m;
    const DeviceAreas& a = m.Areas();
    // Layer 0 types the letter A on the A key (row 3, column 1: key number 67).
    EXPECT_EQ(a.fnLayers[0][4 * 67], 2);
    EXPECT_EQ(a.fnLayers[0][4 * 67 + 1], 0x04);
    EXPECT_EQ(a.fnLayers[0][704 + 4 * 67 + 1], 0x04);
    EXPECT_EQ(a.layerState[0], 0);
    EXPECT_EQ(a.layerState[1], 1);
    EXPECT_EQ(GetU16(&a.buzzer[0]), 1396);
    EXPECT_EQ(a.buzzer[7], 200);
    EXPECT_EQ(a.lighting[light::CustomGroups + 3], 15);
    // The CAPS indicator sits on the Caps Lock key's LED, column 0, row 3.
    EXPECT_EQ(a.lighting[51 + 7], 0);
    EXPECT_EQ(a.lighting[51 + 8], 3);
    // WS2812 group 0 lists LEDs 0..7, the rest of its list is free.
    EXPECT_EQ(a.lighting[118 + 6], 8);
    EXPECT_EQ(a.lighting[118 + 10 + 7], 7);
    EXPECT_EQ(a.lighting[118 + 10 + 8], 0xFF);
}

}  // namespace
}  // namespace kbdsim

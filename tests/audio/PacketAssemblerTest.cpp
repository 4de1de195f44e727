/*
 * Checks PacketAssembler, built from frames per packet, bytes per frame and packets kept: data of
 * any length is cut into whole packets, gaps become silent packets or 128 fill, and packets beyond
 * the count kept push out the oldest.
 */
#include "audio/PacketAssembler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using audio::Packet;
using audio::PacketAssembler;

std::vector<std::uint8_t> Counting(std::size_t n, std::uint8_t from) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

TEST(PacketAssemblerTest, CutsPiecesOfAnySizeIntoWholePeriods) {
    PacketAssembler assembler(4, 2, 100);  // 8 bytes a packet
    const std::vector<std::uint8_t> stream = Counting(27, 1);
    // Pieces smaller than, equal to and larger than a packet.
    assembler.AppendData(stream.data(), 3);
    assembler.AppendData(stream.data() + 3, 8);
    assembler.AppendData(stream.data() + 11, 16);

    Packet packet;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(assembler.Pop(packet)) << i;
        EXPECT_EQ(packet.frames, 4u);
        EXPECT_FALSE(packet.silent);
        EXPECT_EQ(packet.bytes,
                  std::vector<std::uint8_t>(stream.begin() + 8 * i, stream.begin() + 8 * i + 8));
    }
    EXPECT_FALSE(assembler.Pop(packet)) << "3 bytes wait for the rest of their packet";
}

TEST(PacketAssemblerTest, AGapIsSilentWhereItFillsAPacketAndSilenceSamplesWhereItDoesNot) {
    PacketAssembler assembler(4, 2, 100);
    const std::vector<std::uint8_t> data = Counting(4, 1);
    // 16 bytes of hole fill two packets exactly, which come out silent with no bytes.
    assembler.AppendHole(16);  // two whole packets
    assembler.AppendData(data.data(), 4);
    // 4 data bytes plus 4 hole bytes make the third packet, the hole written as 128s.
    assembler.AppendHole(4);  // the rest of the third

    Packet packet;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(assembler.Pop(packet));
        EXPECT_TRUE(packet.silent);
        EXPECT_EQ(packet.frames, 4u);
        EXPECT_TRUE(packet.bytes.empty());
    }
    ASSERT_TRUE(assembler.Pop(packet));
    EXPECT_FALSE(packet.silent);
    EXPECT_EQ(packet.bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 128, 128, 128, 128}));
}

TEST(PacketAssemblerTest, AReaderThatFallsBehindLosesTheOldestPackets) {
    // One 2-byte frame a packet and three kept: ten bytes make five packets, so the first two,
    // starting 0 and 2, are dropped.
    PacketAssembler assembler(1, 2, 3);
    const std::vector<std::uint8_t> stream = Counting(10, 0);  // five packets
    assembler.AppendData(stream.data(), stream.size());
    EXPECT_EQ(assembler.Dropped(), 2u);

    Packet packet;
    for (std::uint8_t first : {4, 6, 8}) {
        ASSERT_TRUE(assembler.Pop(packet));
        EXPECT_EQ(packet.bytes.front(), first);
    }
    EXPECT_FALSE(assembler.HasPacket());
}

TEST(PacketAssemblerTest, DroppingThePartialPacketStartsTheNextOneAfresh) {
    PacketAssembler assembler(2, 2, 10);
    const std::vector<std::uint8_t> old = Counting(3, 100);
    const std::vector<std::uint8_t> fresh = Counting(4, 1);
    assembler.AppendData(old.data(), old.size());
    // The 3 old bytes, a frame and a half, are thrown away, so the 4 fresh bytes make one whole
    // 2-frame packet.
    assembler.DropPartial();
    assembler.AppendData(fresh.data(), fresh.size());

    Packet packet;
    ASSERT_TRUE(assembler.Pop(packet));
    EXPECT_EQ(packet.bytes, fresh);
}

}  // namespace

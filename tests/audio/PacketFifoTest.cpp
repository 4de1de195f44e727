/*
 * Checks PacketFifo, a ring of bytes with a byte capacity and a packet-count limit, that hands
 * packets out whole in pushing order, evicts the oldest to make room, cuts a packet longer than
 * the ring to its start, stores zeros for null data and discards on a null Pop.
 */
#include "audio/PacketFifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using audio::PacketFifo;

std::vector<std::uint8_t> Filled(std::size_t n, std::uint8_t value) {
    return std::vector<std::uint8_t>(n, value);
}

std::vector<std::uint8_t> PopFront(PacketFifo& fifo) {
    std::vector<std::uint8_t> out(fifo.FrontSize());
    fifo.Pop(out.data());
    return out;
}

TEST(PacketFifoTest, HandsOutPacketsInOrderWithTheirLengthsAcrossTheBufferEnd) {
    PacketFifo fifo(10, 8);
    fifo.Push(Filled(4, 1).data(), 4);
    fifo.Push(Filled(4, 2).data(), 4);
    // Capacity 10: the first two packets fill offsets 0-7, and popping the first frees 0-3.
    EXPECT_EQ(PopFront(fifo), Filled(4, 1));
    // Six bytes from offset 8 wrap to the start of the buffer.
    fifo.Push(Filled(6, 3).data(), 6);
    EXPECT_EQ(fifo.Packets(), 2u);
    EXPECT_EQ(PopFront(fifo), Filled(4, 2));
    EXPECT_EQ(PopFront(fifo), Filled(6, 3));
    EXPECT_TRUE(fifo.Empty());
    EXPECT_EQ(fifo.FrontSize(), 0u);
}

TEST(PacketFifoTest, TheOldestPacketsMakeRoomForANewOne) {
    struct Case {
        const char* what;
        std::size_t capacity, maxPackets, pushes, bytesEach;
        std::uint8_t firstKept;
        std::size_t kept;
    };
    // Four 4-byte packets: a third would need 12 of 10 bytes, so only 3 and 4 stay. Five 1-byte
    // packets in 3 slots keep 3, 4 and 5.
    const Case cases[] = {
        {"bytes run out", 10, 8, 4, 4, 3, 2},
        {"packet slots run out", 100, 3, 5, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PacketFifo fifo(c.capacity, c.maxPackets);
        for (std::size_t i = 1; i <= c.pushes; ++i) {
            fifo.Push(Filled(c.bytesEach, static_cast<std::uint8_t>(i)).data(), c.bytesEach);
        }
        ASSERT_EQ(fifo.Packets(), c.kept);
        for (std::size_t i = 0; i < c.kept; ++i) {
            EXPECT_EQ(PopFront(fifo),
                      Filled(c.bytesEach, static_cast<std::uint8_t>(c.firstKept + i)));
        }
    }
}

TEST(PacketFifoTest, APacketLongerThanTheBufferKeepsItsStartAndNullDataGivesZeros) {
    PacketFifo fifo(6, 4);
    fifo.Push(Filled(2, 9).data(), 2);
    std::vector<std::uint8_t> longPacket{1, 2, 3, 4, 5, 6, 7, 8};
    // 8 bytes into a 6-byte ring evict the 2-byte packet and keep bytes 1 to 6.
    fifo.Push(longPacket.data(), longPacket.size());
    ASSERT_EQ(fifo.Packets(), 1u);
    EXPECT_EQ(PopFront(fifo), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));

    fifo.Push(Filled(3, 7).data(), 3);
    fifo.Push(nullptr, 3);
    // Discards the 7s unread, so the next packet is the null push, which holds zeros.
    fifo.Pop(nullptr);
    EXPECT_EQ(PopFront(fifo), Filled(3, 0));
}

}  // namespace

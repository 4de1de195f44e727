#pragma once
// Cuts the byte stream a sound server delivers, in pieces of whatever size,
// into packets of one period each. Gaps in the stream (holes) count as
// silence: a packet made only of a gap is a silent packet; a packet that is
// partly gap has the gap as the silence sample 128.
//
// Not thread-safe: the stream that owns it guards it.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "audio/Capture.h"

namespace audio {

class PacketAssembler {
public:
    // periodFrames >= 1; channels >= 1. At most maxQueued complete packets
    // wait; beyond that the oldest are dropped, so a reader that stalls
    // costs bounded memory and then resumes with recent sound.
    PacketAssembler(std::uint32_t periodFrames, std::uint16_t channels, std::size_t maxQueued);

    void AppendData(const std::uint8_t* data, std::size_t bytes);
    void AppendHole(std::size_t bytes);

    // Discards the packet being filled (its samples would join sound from
    // after a pause).
    void DropPartial();

    bool HasPacket() const { return !ready_.empty(); }
    // Moves the oldest complete packet into `packet`; false when none is complete.
    bool Pop(Packet& packet);

    std::size_t Dropped() const { return dropped_; }

private:
    void Append(const std::uint8_t* data, std::size_t bytes);
    void Complete();

    std::size_t periodBytes_;
    std::uint16_t channels_;
    std::size_t maxQueued_;
    Packet filling_;
    bool fillingHoleOnly_ = true;
    std::deque<Packet> ready_;
    std::deque<Packet> spare_;  // storage of popped packets, reused
    std::size_t dropped_ = 0;
};

}  // namespace audio

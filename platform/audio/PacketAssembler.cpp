/*
 * Accumulates appended data and holes into one period-sized packet at a time. Each time that
 * packet fills, Complete moves it to a bounded ready queue. Pop hands packets out while recycling
 * their byte storage through a spare list.
 */
#include "audio/PacketAssembler.h"

#include <algorithm>
#include <utility>

namespace audio {

namespace {
constexpr std::uint8_t kSilenceSample = 128;
}

PacketAssembler::PacketAssembler(std::uint32_t periodFrames, std::uint16_t channels,
                                 std::size_t maxQueued)
    : periodBytes_(std::size_t{std::max<std::uint32_t>(periodFrames, 1)} *
                   std::max<std::uint16_t>(channels, 1)),
      channels_(std::max<std::uint16_t>(channels, 1)),
      maxQueued_(std::max<std::size_t>(maxQueued, 1)) {
    filling_.bytes.reserve(periodBytes_);
}

void PacketAssembler::AppendData(const std::uint8_t* data, std::size_t bytes) {
    Append(data, bytes);
}

void PacketAssembler::AppendHole(std::size_t bytes) {
    Append(nullptr, bytes);
}

void PacketAssembler::Append(const std::uint8_t* data, std::size_t bytes) {
    while (bytes > 0) {
        // Takes no more than the packet still has room for: with 900 of 960 bytes filled, 200
        // appended bytes complete it with 60 and start the next packet with 140.
        const std::size_t take = std::min(bytes, periodBytes_ - filling_.bytes.size());
        if (data != nullptr) {
            filling_.bytes.insert(filling_.bytes.end(), data, data + take);
            data += take;
            fillingHoleOnly_ = false;
        } else {
            filling_.bytes.insert(filling_.bytes.end(), take, kSilenceSample);
        }
        bytes -= take;
        if (filling_.bytes.size() == periodBytes_) {
            Complete();
        }
    }
}

void PacketAssembler::Complete() {
    filling_.frames = static_cast<std::uint32_t>(periodBytes_ / channels_);
    filling_.silent = fillingHoleOnly_;
    // A period made only of holes becomes a silent packet without bytes.
    if (filling_.silent) {
        filling_.bytes.clear();
    }
    // A full queue drops its oldest packet but keeps that packet's storage for reuse.
    if (ready_.size() == maxQueued_) {
        spare_.push_back(std::move(ready_.front()));
        ready_.pop_front();
        ++dropped_;
    }
    ready_.push_back(std::move(filling_));
    filling_ = Packet{};
    if (!spare_.empty()) {
        filling_.bytes = std::move(spare_.back().bytes);
        spare_.pop_back();
    }
    filling_.bytes.clear();
    filling_.bytes.reserve(periodBytes_);
    fillingHoleOnly_ = true;
}

void PacketAssembler::DropPartial() {
    filling_.bytes.clear();
    fillingHoleOnly_ = true;
}

bool PacketAssembler::Pop(Packet& packet) {
    if (ready_.empty()) {
        return false;
    }
    // The swap leaves the caller's previous buffer at the front, and that buffer then joins the
    // spare storage.
    std::swap(packet, ready_.front());
    spare_.push_back(std::move(ready_.front()));
    ready_.pop_front();
    return true;
}

}  // namespace audio

#pragma once
// Drives a KeyboardModel the way the host does: short commands, chunked
// uploads, and the reassembly of chunked replies.

#include <cstdint>
#include <span>
#include <vector>

#include "Frame.h"
#include "KeyboardModel.h"

namespace kbdsim::test {

inline std::vector<Frame> Send(KeyboardModel& m, const Frame& f, double seconds = 0) {
    std::vector<Frame> replies;
    m.Handle(f, seconds, replies);
    return replies;
}

inline std::vector<Frame> Upload(KeyboardModel& m, std::uint8_t code, std::uint16_t value,
                                 std::span<const std::uint8_t> data) {
    std::vector<Frame> chunks;
    AppendBlock(code, value, data, chunks);
    std::vector<Frame> replies;
    for (const Frame& c : chunks) {
        m.Handle(c, 0, replies);
    }
    return replies;
}

// The payload bytes of a chunked reply, in order.
inline std::vector<std::uint8_t> Payload(const std::vector<Frame>& frames) {
    std::vector<std::uint8_t> bytes;
    for (const Frame& f : frames) {
        bytes.insert(bytes.end(), f.begin() + 8, f.begin() + 8 + f[1]);
    }
    return bytes;
}

inline std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed * 13 + 1);
    }
    return bytes;
}

}  // namespace kbdsim::test

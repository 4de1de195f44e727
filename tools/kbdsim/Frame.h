#pragma once
// The 64-byte frame that every report carries, and the block transfer that
// cuts an area into chunks of up to 56 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kbdsim {

using Frame = std::array<std::uint8_t, 64>;

constexpr std::size_t kChunkData = 56;   // payload bytes of one chunk
constexpr std::size_t kChunkOffset = 8;  // where the payload starts in the frame

inline std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// A short frame: the code and up to three argument bytes, the rest zero.
Frame ShortFrame(std::uint8_t code, std::uint8_t a1 = 0, std::uint8_t a2 = 0, std::uint8_t a3 = 0);

// Appends the chunks of a block to `out`: ceil(size / 56) frames of `code`,
// each with its chunk length, the value and the block's total length.
void AppendBlock(std::uint8_t code, std::uint16_t value, std::span<const std::uint8_t> block,
                 std::vector<Frame>& out);

// The fields of a received chunk.
struct Chunk {
    std::uint8_t length;
    std::uint16_t value;
    std::uint32_t total;
    const std::uint8_t* data;
};
inline Chunk ReadChunk(const Frame& f) {
    return {f[1], GetU16(&f[2]), GetU32(&f[4]), &f[kChunkOffset]};
}

}  // namespace kbdsim

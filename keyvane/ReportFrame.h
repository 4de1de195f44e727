#pragma once
// The 64 bytes that every report carries after its report id, in both
// directions. Byte 0 is the command. A chunk of a block adds its length
// (byte 1), the block's index (bytes 2 and 3, little-endian), the block's
// total length (bytes 4 to 7) and up to 56 bytes of the block from byte 8.
// Short commands carry two argument bytes after the command; the version
// replies, the colour and indicator commands and the boot loader's progress
// reply have fields of their own.

#include <algorithm>
#include <cstdint>

constexpr int kFrameSize = 64;
constexpr std::uint32_t kChunkDataSize = 56;
constexpr int kChunkDataOffset = 8;

inline std::uint16_t FrameU16(const std::uint8_t* frame, int offset) {
    return static_cast<std::uint16_t>(frame[offset] | (frame[offset + 1] << 8));
}

inline std::uint32_t FrameU32(const std::uint8_t* frame, int offset) {
    return static_cast<std::uint32_t>(frame[offset]) |
           (static_cast<std::uint32_t>(frame[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(frame[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(frame[offset + 3]) << 24);
}

inline void PutFrameU16(std::uint8_t* frame, int offset, std::uint16_t value) {
    frame[offset] = static_cast<std::uint8_t>(value);
    frame[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutFrameU32(std::uint8_t* frame, int offset, std::uint32_t value) {
    PutFrameU16(frame, offset, static_cast<std::uint16_t>(value));
    PutFrameU16(frame, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// A received chunk's length. The keyboard never sends more than 56 bytes in
// a chunk; a larger length would reach past the frame, so it is held to 56.
inline std::uint32_t ChunkLength(const std::uint8_t* frame) {
    return std::min<std::uint32_t>(frame[1], kChunkDataSize);
}

// The block's index (layer, macro group, picture, indicator), else 0.
inline std::uint16_t ChunkValue(const std::uint8_t* frame) {
    return FrameU16(frame, 2);
}

inline const std::uint8_t* ChunkData(const std::uint8_t* frame) {
    return frame + kChunkDataOffset;
}

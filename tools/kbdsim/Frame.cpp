/*
 * Builds outgoing frames: short command frames, and block transfers that cut an area into chunks,
 * each carrying its length, a value, the block's total length and up to 56 payload bytes.
 */
#include "Frame.h"

#include <algorithm>

namespace kbdsim {

Frame ShortFrame(std::uint8_t code, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3) {
    Frame f{};
    f[0] = code;
    f[1] = a1;
    f[2] = a2;
    f[3] = a3;
    return f;
}

void AppendBlock(std::uint8_t code, std::uint16_t value, std::span<const std::uint8_t> block,
                 std::vector<Frame>& out) {
    const auto total = static_cast<std::uint32_t>(block.size());
    // An empty block appends no frame; a 1408-byte block makes 25 full chunks and a last one of 8,
    // so 26 frames.
    for (std::size_t sent = 0; sent < block.size();) {
        const std::size_t n = std::min(kChunkData, block.size() - sent);
        Frame f{};
        f[0] = code;
        f[1] = static_cast<std::uint8_t>(n);
        PutU16(&f[2], value);
        PutU32(&f[4], total);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(sent), n, f.begin() + kChunkOffset);
        out.push_back(f);
        sent += n;
    }
}

}  // namespace kbdsim

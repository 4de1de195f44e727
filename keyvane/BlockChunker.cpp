/*
 * Each Next call copies up to 56 fresh bytes and advances sent_, so a block needs
 * ReportsFor(length) calls.
 */
#include "BlockChunker.h"

#include <algorithm>
#include <cstring>

#include "ReportFrame.h"

std::uint32_t BlockChunker::ReportsFor(std::uint32_t length) {
    // Example: 120 bytes give 2 full chunks plus 1 for the 8 left, so 3.
    return length / kChunkDataSize + (length % kChunkDataSize != 0 ? 1 : 0);
}

void BlockChunker::Next(std::uint8_t frame[64]) {
    const std::uint32_t n = std::min(kChunkDataSize, length_ - sent_);
    std::memset(frame, 0, kFrameSize);
    frame[0] = code_;
    frame[1] = static_cast<std::uint8_t>(n);
    PutFrameU16(frame, 2, value_);
    PutFrameU32(frame, 4, length_);
    std::memcpy(frame + kChunkDataOffset, data_ + sent_, n);
    sent_ += n;
}

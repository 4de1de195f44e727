/*
 * Builds a fixed-size block from chunks appended in arrival order, restarting when a chunk's value
 * differs from the previous one and returning true once the last byte has been copied.
 */
#include "BlockReceiver.h"

#include <algorithm>

namespace kbdsim {

bool BlockReceiver::Add(const Chunk& chunk, std::size_t size) {
    if (chunk.length == 0 || chunk.length > kChunkData || chunk.total != size) {
        return false;
    }
    if (received_ > 0 && chunk.value != value_) {
        received_ = 0;
    }
    if (buffer_.size() < size) {
        buffer_.resize(size);
    }
    value_ = chunk.value;
    // The copy is capped at the bytes still missing: with `size` 14, 10 already received and a
    // chunk length of 56, only 4 are taken.
    const std::size_t n = std::min<std::size_t>(chunk.length, size - received_);
    std::copy_n(chunk.data, n, buffer_.begin() + static_cast<std::ptrdiff_t>(received_));
    received_ += n;
    if (received_ < size) {
        return false;
    }
    received_ = 0;
    return true;
}

}  // namespace kbdsim

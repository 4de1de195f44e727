/*
 * Keeps a ring of packet bytes and a parallel ring of packet lengths. Push evicts from the oldest
 * end until both a length slot and enough bytes are free. Pop reads back from head_, splitting
 * copies that wrap past the end of the buffer.
 */
#include "audio/PacketFifo.h"

#include <algorithm>
#include <cstring>

namespace audio {

PacketFifo::PacketFifo(std::size_t capacityBytes, std::size_t maxPackets)
    : bytes_(std::make_unique<std::uint8_t[]>(std::max<std::size_t>(capacityBytes, 1))),
      capacity_(std::max<std::size_t>(capacityBytes, 1)),
      sizes_(std::make_unique<std::size_t[]>(std::max<std::size_t>(maxPackets, 1))),
      maxPackets_(std::max<std::size_t>(maxPackets, 1)) {}

std::size_t PacketFifo::FrontSize() const {
    return count_ == 0 ? 0 : sizes_[first_];
}

void PacketFifo::Push(const std::uint8_t* data, std::size_t bytes) {
    bytes = std::min(bytes, capacity_);
    // The count_ check stops eviction once the buffer is empty, where the truncated packet always
    // fits.
    while (count_ > 0 && (count_ == maxPackets_ || used_ + bytes > capacity_)) {
        Pop(nullptr);
    }
    Write(data, bytes);
    sizes_[(first_ + count_) % maxPackets_] = bytes;
    ++count_;
}

void PacketFifo::Write(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t tail = (head_ + used_) % capacity_;
    // Splits the write at the buffer end: with capacity 10, head 6 and 3 bytes used, tail is 9, so
    // a 4-byte packet puts 1 byte at 9 and 3 at 0.
    const std::size_t first = std::min(bytes, capacity_ - tail);
    if (data != nullptr) {
        std::memcpy(bytes_.get() + tail, data, first);
        std::memcpy(bytes_.get(), data + first, bytes - first);
    } else {
        std::memset(bytes_.get() + tail, 0, first);
        std::memset(bytes_.get(), 0, bytes - first);
    }
    used_ += bytes;
}

void PacketFifo::Pop(std::uint8_t* out) {
    if (count_ == 0) {
        return;
    }
    const std::size_t bytes = sizes_[first_];
    if (out != nullptr) {
        const std::size_t first = std::min(bytes, capacity_ - head_);
        std::memcpy(out, bytes_.get() + head_, first);
        std::memcpy(out + first, bytes_.get(), bytes - first);
    }
    head_ = (head_ + bytes) % capacity_;
    used_ -= bytes;
    first_ = (first_ + 1) % maxPackets_;
    --count_;
}

void PacketFifo::Clear() {
    // Only the indices are reset; the stored bytes stay until they are overwritten.
    head_ = used_ = first_ = count_ = 0;
}

}  // namespace audio

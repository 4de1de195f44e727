#pragma once
// Packets of bytes waiting for their reader, oldest first, in one buffer of
// fixed size allocated once. Each packet keeps its own length. When a new
// packet does not fit, the oldest ones make room for it: a reader that falls
// behind loses the oldest sound, never the newest.
//
// Not thread-safe: the owner guards it.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace audio {

class PacketFifo {
public:
    PacketFifo(std::size_t capacityBytes, std::size_t maxPackets);

    std::size_t Capacity() const { return capacity_; }
    bool Empty() const { return count_ == 0; }
    std::size_t Packets() const { return count_; }
    // Length of the oldest packet; 0 when empty.
    std::size_t FrontSize() const;

    // Appends a packet of `bytes` bytes, copied from `data`, or zeros when data
    // is null. A packet longer than the whole buffer keeps its first
    // Capacity() bytes.
    void Push(const std::uint8_t* data, std::size_t bytes);

    // Removes the oldest packet and copies it to `out` (FrontSize() bytes),
    // or discards it when out is null. Nothing happens when empty.
    void Pop(std::uint8_t* out);

    void Clear();

private:
    void Write(const std::uint8_t* data, std::size_t bytes);

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_;
    std::size_t head_ = 0;                  // offset of the oldest packet's first byte
    std::size_t used_ = 0;                  // bytes held
    std::unique_ptr<std::size_t[]> sizes_;  // ring of packet lengths
    std::size_t maxPackets_;
    std::size_t first_ = 0;  // index of the oldest packet's length
    std::size_t count_ = 0;
};

}  // namespace audio

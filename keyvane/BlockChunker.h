#pragma once
// Cuts a block into the chunks that carry it: ceil(length / 56) frames of one
// code, in order, each with its chunk length, the block's index and total
// length, and the next bytes of the block. There is no offset field: the far
// end appends chunks in arrival order.

#include <cstdint>

class BlockChunker {
public:
    BlockChunker(std::uint8_t code, std::uint16_t value, const std::uint8_t* data,
                 std::uint32_t length)
        : code_(code), value_(value), data_(data), length_(length) {}

    // Reports a block of this length takes (0 for an empty block).
    static std::uint32_t ReportsFor(std::uint32_t length);

    std::uint32_t ReportCount() const { return ReportsFor(length_); }
    bool Done() const { return sent_ >= length_; }
    // Builds the next chunk into `frame`; the bytes after its data are zero.
    // Only called while !Done().
    void Next(std::uint8_t frame[64]);

private:
    std::uint8_t code_;
    std::uint16_t value_;
    const std::uint8_t* data_;
    std::uint32_t length_;
    std::uint32_t sent_ = 0;
};

#pragma once
// The device's side of a block transfer: chunks of one code are appended in
// arrival order until the block is whole.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Frame.h"

namespace kbdsim {

class BlockReceiver {
public:
    // Takes one chunk of a block of `size` bytes. A chunk whose length is 0
    // or above 56, or whose total is not `size`, is not part of such a block
    // and is ignored. A chunk with another value than the chunks before it
    // starts a new block. True when this chunk completed the block: Block()
    // and Value() hold it until the next call.
    bool Add(const Chunk& chunk, std::size_t size);
    const std::uint8_t* Block() const { return buffer_.data(); }
    std::uint16_t Value() const { return value_; }
    std::size_t Received() const { return received_; }
    // Forgets a half-received block.
    void Reset() { received_ = 0; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t received_ = 0;
    std::uint16_t value_ = 0;
};

}  // namespace kbdsim

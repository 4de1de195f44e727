/*
 * Reassembles chunked replies: ReplyAssemblers builds one assembler per kReplyBlocks entry and For
 * picks it by reply code. Step copies each chunk behind the bytes already held until the block
 * size is reached. ResetAll only zeroes each held count.
 */
#include "ReplyAssembler.h"

#include <cstring>
#include <stdexcept>

#include "ReportFrame.h"

namespace {

// A chunk is appended while fewer than BlockSize bytes are held, so the
// buffer must take BlockSize - 1 + 56 bytes.
constexpr bool BuffersHoldTheLastChunk() {
    for (const ReplyBlock& block : kReplyBlocks) {
        if (block.BufferSize < block.BlockSize + kChunkDataSize - 1) {
            return false;
        }
    }
    return true;
}
static_assert(BuffersHoldTheLastChunk());

}  // namespace

ReplyAssembler::ReplyAssembler(const ReplyBlock& block)
    : block_(block), buffer_(block.BufferSize, 0) {}

bool ReplyAssembler::Step(const std::uint8_t frame[64]) {
    const std::uint32_t n = ChunkLength(frame);
    // counter_ stays below BlockSize between steps, so this copy ends no later than BlockSize - 1
    // + 56 bytes in; for the lighting block that is 361 + 56 = 417 of its 512.
    std::memcpy(buffer_.data() + counter_, ChunkData(frame), n);
    counter_ = static_cast<std::uint16_t>(counter_ + n);
    // Cleared on every step, so Dropped speaks only of the latest chunk.
    dropped_ = false;
    if (counter_ < block_.BlockSize) {
        return false;
    }
    counter_ = 0;
    // Only the completing chunk's index counts; the index bytes of earlier chunks are never
    // compared.
    index_ = ChunkValue(frame);
    dropped_ = block_.IndexCount != 0 && index_ >= block_.IndexCount;
    return !dropped_;
}

ReplyAssemblers::ReplyAssemblers() {
    assemblers_.reserve(std::size(kReplyBlocks));
    for (const ReplyBlock& block : kReplyBlocks) {
        assemblers_.emplace_back(block);
    }
}

ReplyAssembler& ReplyAssemblers::For(std::uint8_t code) {
    for (ReplyAssembler& assembler : assemblers_) {
        if (assembler.Info().Code == code) {
            return assembler;
        }
    }
    throw std::logic_error("no reply assembler for this code");
}

void ReplyAssemblers::ResetAll() {
    for (ReplyAssembler& assembler : assemblers_) {
        assembler.Reset();
    }
}

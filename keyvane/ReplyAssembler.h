#pragma once
// Puts a chunked reply together again: each chunk of the reply's code is
// appended in arrival order until the block's fixed size is there. The total
// field of the chunks is not read. A block half received when the device is
// lost is dropped (Reset): completed by the first chunks of the next
// connection's reply it would hold parts of two replies, and every later
// block of that code would be cut in the wrong place.

#include <cstdint>
#include <vector>

#include "HwConfigLayout.h"
#include "ProtocolCodes.h"

// One chunked reply: its code, the size of its block, the assembler's buffer
// and how many blocks the reply's index addresses (0: the index is not used).
struct ReplyBlock {
    std::uint8_t Code;
    std::uint16_t BlockSize;
    std::uint16_t BufferSize;
    std::uint16_t IndexCount;
};

// Every chunked reply of the keyboard.
// clang-format off
inline constexpr ReplyBlock kReplyBlocks[] = {
    {CMD_HW_CONFIG1_DATA,  kHwConfigPart1Size, 4096, 0},    // HwConfigImage bytes 0 to 431
    {CMD_HW_CONFIG2_DATA,  kHwConfigPart2Size, 4096, 0},    // HwConfigImage bytes 432 to 2415
    {CMD_FN_LAYER_DATA,    1408,               4096, 8},    // a function layer
    {CMD_TRIG_LAYER_DATA,  2832,               4096, 8},    // a trigger layer
    {CMD_LAYER_STATE_DATA, 10,                 512,  0},    // the layer state
    {CMD_MACRO_DATA,       2048,               4096, 100},  // a macro group
    {CMD_LOCK_KEY_DATA,    1024,               4096, 0},    // the lock keys
    {CMD_LIGHTING_DATA,    362,                512,  0},    // the lighting block
    // A custom picture: which one is the picture tab's choice, not the reply's index.
    {CMD_PICTURE_DATA,     396,                1024, 0},
};
// clang-format on

class ReplyAssembler {
public:
    explicit ReplyAssembler(const ReplyBlock& block);

    // Appends one chunk (at most 56 bytes, whatever byte 1 claims). True when
    // it completed the block and the completing chunk's index lies inside the
    // area: Block() and Index() then hold it until the next step. A block
    // whose index lies outside is dropped, so nothing is ever written past
    // the area. Bytes beyond the block size in the last chunk are dropped.
    bool Step(const std::uint8_t frame[64]);
    // Whether the last step completed a block that was dropped for its index:
    // a reply that will not come any more, as opposed to one still arriving.
    bool Dropped() const { return dropped_; }

    const std::uint8_t* Block() const { return buffer_.data(); }
    std::uint16_t Index() const { return index_; }
    std::uint16_t Held() const { return counter_; }
    const ReplyBlock& Info() const { return block_; }
    void Reset() { counter_ = 0; }

private:
    ReplyBlock block_;
    std::vector<std::uint8_t> buffer_;
    std::uint16_t counter_ = 0;
    std::uint16_t index_ = 0;
    bool dropped_ = false;
};

// One assembler for each chunked reply, for the life of the window.
class ReplyAssemblers {
public:
    ReplyAssemblers();
    // The assembler of a code in kReplyBlocks.
    ReplyAssembler& For(std::uint8_t code);
    // The device was lost: half-received blocks are dropped.
    void ResetAll();

private:
    std::vector<ReplyAssembler> assemblers_;
};

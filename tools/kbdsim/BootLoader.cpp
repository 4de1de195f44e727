/*
 * Dispatches boot loader frames by their first byte and appends each reply to the caller's vector.
 * The returned Action tells the caller whether to start the firmware or restore the defaults.
 * Header chunks are gathered by a BlockReceiver until 14 bytes are whole; the header is then
 * checked and the payload buffer cleared. Payload chunks are appended up to the header's length,
 * with a progress reply every 16 chunks and a final written status. A start request is refused
 * while that payload is incomplete.
 */
#include "BootLoader.h"

#include <algorithm>

#include "Codes.h"

namespace kbdsim {

// The frame holds the progress code, then the position at byte 1 and the total at byte 5, as
// 32-bit values.
Frame ProgressFrame(std::uint32_t position, std::uint32_t total) {
    Frame f{};
    f[0] = bl::Progress;
    PutU32(&f[1], position);
    PutU32(&f[5], total);
    return f;
}

BootLoader::Action BootLoader::Handle(const Frame& in, Versions& versions,
                                      std::vector<Frame>& replies) {
    switch (in[0]) {
        case bl::GetVersion:
            replies.push_back(ShortFrame(bl::VersionReply, versions.hardware, versions.bootLoader));
            return Action::None;
        case bl::FwHeader:
            OnHeader(in, versions, replies);
            return Action::None;
        case bl::FwData:
            OnPayload(in, versions, replies);
            return Action::None;
        case bl::StartFirmware:
            // Jumping into a half-written firmware would brick the keyboard.
            if (FlashingIncomplete()) {
                replies.push_back(ShortFrame(bl::StatusRefused));
                return Action::None;
            }
            return Action::StartFirmware;
        case bl::RestoreDefaults:
            // The settings live in one flash area, erased in one step.
            replies.push_back(ProgressFrame(1, 1));
            replies.push_back(ShortFrame(bl::StatusDefaultsRestored));
            return Action::RestoreDefaults;
        // Unknown codes are ignored and get no reply.
        default:
            return Action::None;
    }
}

void BootLoader::OnHeader(const Frame& in, const Versions& versions, std::vector<Frame>& replies) {
    // Add returns false until all 14 header bytes have arrived.
    if (!header_.Add(ReadChunk(in), kFirmwareHeaderSize)) {
        return;
    }
    std::copy_n(header_.Block(), kFirmwareHeaderSize, headerBytes_.begin());
    // The payload length is read from header bytes 6..9. The header is accepted only with the two
    // marker bytes, byte 3 equal to the boot loader's version, and a length from 1 up to 1 MiB.
    const std::uint32_t length = GetU32(&headerBytes_[6]);
    const bool fits = headerBytes_[0] == 0x82 && headerBytes_[1] == 0x81 &&
                      headerBytes_[3] == versions.bootLoader && length > 0 &&
                      length <= kFlashCapacity;
    // A new header starts over: the flash is erased for the new firmware.
    firmware_.clear();
    chunksSinceProgress_ = 0;
    strayReported_ = false;
    headerAccepted_ = fits;
    // A refused header leaves an expected length of 0, so any payload after it counts as stray.
    expected_ = fits ? length : 0;
    if (fits) {
        firmware_.reserve(length);
    }
    replies.push_back(ShortFrame(fits ? bl::StatusHeaderAccepted : bl::StatusHeaderRefused));
}

void BootLoader::OnPayload(const Frame& in, Versions& versions, std::vector<Frame>& replies) {
    const Chunk chunk = ReadChunk(in);
    if (chunk.length == 0 || chunk.length > kChunkData) {
        return;
    }
    // Payload that comes before an accepted header, or after the payload is complete, is refused
    // once; strayReported_ is cleared only by the next header.
    if (!headerAccepted_ || firmware_.size() >= expected_) {
        if (!strayReported_) {
            replies.push_back(ShortFrame(bl::StatusRefused));
            strayReported_ = true;
        }
        return;
    }
    // The last chunk is trimmed: with 100 bytes expected and 56 held, a 56-byte chunk adds only
    // 44.
    const std::size_t n = std::min<std::size_t>(chunk.length, expected_ - firmware_.size());
    firmware_.insert(firmware_.end(), chunk.data, chunk.data + n);
    if (firmware_.size() == expected_) {
        // The final progress reports the total chunk count both ways; 100 bytes give (100 + 55) /
        // 56 = 2 chunks.
        replies.push_back(ProgressFrame(TotalChunks(), TotalChunks()));
        replies.push_back(ShortFrame(bl::StatusFirmwareWritten));
        // The firmware's version travels in header byte 2; 0 leaves it unknown.
        if (headerBytes_[2] != 0) {
            versions.firmware = headerBytes_[2];
        }
        return;
    }
    // On the 16th chunk since the last report, the position is the number of full chunks held,
    // e.g. 896 / 56 = 16.
    if (++chunksSinceProgress_ == kProgressEvery) {
        chunksSinceProgress_ = 0;
        replies.push_back(ProgressFrame(static_cast<std::uint32_t>(firmware_.size() / kChunkData),
                                        TotalChunks()));
    }
}

}  // namespace kbdsim

#pragma once
// The keyboard's boot loader: takes a firmware header and its payload,
// reports status and progress, restores the factory settings and starts the
// keyboard firmware again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BlockReceiver.h"
#include "Frame.h"
#include "ModelConfig.h"

namespace kbdsim {

constexpr std::size_t kFirmwareHeaderSize = 14;
constexpr std::uint32_t kFlashCapacity = 1024 * 1024;  // largest payload the boot loader takes
constexpr std::uint32_t kProgressEvery = 16;           // payload chunks between progress replies

class BootLoader {
public:
    enum class Action { None, StartFirmware, RestoreDefaults };

    // Handles one frame. `versions` is the keyboard's: the boot loader checks
    // headers against its own version and, once a firmware is complete, takes
    // the new firmware's version from it.
    Action Handle(const Frame& in, Versions& versions, std::vector<Frame>& replies);

    // A new USB connection: a header or payload chunk half-way is forgotten;
    // the flash keeps what was written.
    void Reconnect() { header_.Reset(); }

    bool HeaderAccepted() const { return headerAccepted_; }
    const std::array<std::uint8_t, kFirmwareHeaderSize>& Header() const { return headerBytes_; }
    // The payload received since the last accepted header, in arrival order.
    const std::vector<std::uint8_t>& Firmware() const { return firmware_; }
    bool FlashingIncomplete() const { return headerAccepted_ && firmware_.size() < expected_; }

private:
    void OnHeader(const Frame& in, const Versions& versions, std::vector<Frame>& replies);
    void OnPayload(const Frame& in, Versions& versions, std::vector<Frame>& replies);
    std::uint32_t TotalChunks() const { return (expected_ + kChunkData - 1) / kChunkData; }

    BlockReceiver header_;
    std::array<std::uint8_t, kFirmwareHeaderSize> headerBytes_{};
    bool headerAccepted_ = false;
    std::uint32_t expected_ = 0;
    std::vector<std::uint8_t> firmware_;
    std::uint32_t chunksSinceProgress_ = 0;
    bool strayReported_ = false;  // one "refused" per run of unexpected payload
};

Frame ProgressFrame(std::uint32_t position, std::uint32_t total);

}  // namespace kbdsim

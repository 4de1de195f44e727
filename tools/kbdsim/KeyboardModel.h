#pragma once
// The simulated keyboard's state and protocol engine, with no transport: a
// frame from the host goes in, the frames the device answers come out, and
// the device may change between keyboard and boot loader.

#include <array>
#include <vector>

#include "BlockReceiver.h"
#include "BootLoader.h"
#include "DeviceAreas.h"
#include "Frame.h"
#include "ModelConfig.h"
#include "MusicMode.h"

namespace kbdsim {

class KeyboardModel {
public:
    explicit KeyboardModel(const ModelConfig& config = ModelConfig{});

    // Handles one frame written by the host, `seconds` after the simulator
    // started; appends the frames the device sends back. Frames the current
    // mode does not understand change nothing and get no answer.
    void Handle(const Frame& in, double seconds, std::vector<Frame>& replies);

    Mode GetMode() const { return mode_; }
    void SetMode(Mode mode);
    // The device was plugged in again: half-received blocks are forgotten.
    void Reconnect();

    DeviceAreas& Areas() { return areas_; }
    const DeviceAreas& Areas() const { return areas_; }
    Versions& GetVersions() { return versions_; }
    const Versions& GetVersions() const { return versions_; }
    MusicMode& Music() { return music_; }
    const MusicMode& Music() const { return music_; }
    const BootLoader& GetBootLoader() const { return bootLoader_; }

    // How many blocks a keyboard read with this code chooses from by its
    // index byte: 1 for a read of a single area, 0 for no read.
    static int ReadBlockCount(std::uint8_t readCode);

    // Number of chunked areas the keyboard can receive.
    static constexpr int kWritableAreas = 11;

private:
    void HandleKeyboard(const Frame& in, double seconds, std::vector<Frame>& replies);
    void HandleBootLoader(const Frame& in, std::vector<Frame>& replies);
    bool HandleSetter(const Frame& in);
    bool HandleRead(const Frame& in, std::vector<Frame>& replies);
    bool HandleWrite(const Frame& in);

    Mode mode_;
    Versions versions_;
    DeviceAreas areas_;
    MusicMode music_;
    BootLoader bootLoader_;
    std::array<BlockReceiver, kWritableAreas> receivers_;
};

}  // namespace kbdsim

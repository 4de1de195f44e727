#pragma once
// The keyboard's music mode: the handshake the spectrum program runs and the
// band frames it streams, which are recorded for inspection.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Frame.h"
#include "ModelConfig.h"

namespace kbdsim {

struct BandFrame {
    double seconds;  // since the simulator started
    Frame frame;
};

class MusicMode {
public:
    static constexpr int kEffects = 4;  // light patterns "Previous"/"Next" walk through
    static constexpr std::size_t kMaxRecorded = 4096;  // the oldest band frames are forgotten

    explicit MusicMode(const MusicSettings& settings) : settings_(settings) {}

    // Handles a music-mode frame; false when the code is not one of them.
    bool Handle(const Frame& in, double seconds, const Versions& versions,
                std::vector<Frame>& replies);

    MusicSettings& Settings() { return settings_; }
    const MusicSettings& Settings() const { return settings_; }
    int Effect() const { return effect_; }
    bool Started() const { return started_; }
    const std::deque<BandFrame>& BandFrames() const { return bands_; }
    void ClearBandFrames() { bands_.clear(); }

private:
    MusicSettings settings_;
    int effect_ = 0;
    bool started_ = false;
    std::deque<BandFrame> bands_;
};

}  // namespace kbdsim

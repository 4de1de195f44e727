#pragma once
// An AudioInput that hands out scripted packets. Each packet is given as its
// mono samples; the fake writes them as stereo frames of equal channels
// first, as the capture does, and then leaves the mono bytes.

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "AudioInput.h"

class FakeAudio : public AudioInput {
public:
    std::deque<std::vector<std::uint8_t>> packets;
    std::uint32_t lastRoom = 0;
    double left = 0, right = 0;
    float masterVolume = 1.0f;

    int ReadSamples(std::uint8_t* out, std::uint32_t room, std::uint32_t* len) override {
        lastRoom = room;
        if (packets.empty()) {
            return 0;
        }
        std::vector<std::uint8_t> mono = std::move(packets.front());
        packets.pop_front();
        if (2 * mono.size() > room) {
            return 0;
        }
        for (std::size_t i = 0; i < mono.size(); ++i) {
            out[2 * i] = mono[i];
            out[2 * i + 1] = mono[i];
        }
        std::memcpy(out, mono.data(), mono.size());
        *len = static_cast<std::uint32_t>(mono.size());
        return 1;
    }
    void GetChannelLevels(double* l, double* r) override {
        *l = left;
        *r = right;
    }
    float GetMasterVolume() override { return masterVolume; }
};

#pragma once
// What the signal path needs of the capture object: the captured packets,
// each handed out once, oldest first, and the channel levels and master
// volume that go with them. MyAudio provides it; tests give scripted packets.

#include <cstdint>

class AudioInput {
public:
    virtual ~AudioInput() = default;

    // Takes the oldest packet not yet read: writes its stereo bytes
    // (interleaved 8-bit frames) at out, then leaves one mono byte per frame
    // at its start and their count in *len. Never writes more than room
    // bytes: a packet that does not fit is not taken. Returns 0, touching
    // nothing, when there is no packet to give.
    virtual int ReadSamples(std::uint8_t* out, std::uint32_t room, std::uint32_t* len) = 0;

    // Levels (0 to 255.9375) of the left and right channel of the last packet read.
    virtual void GetChannelLevels(double* left, double* right) = 0;

    // The system's master volume, 0.0 to 1.0.
    virtual float GetMasterVolume() = 0;
};

#pragma once
// A capture stream whose packets the test hands it: tones, silence, frames
// of given levels, any packet size. Read waits until a packet is pushed, so a
// test decides exactly what the capture sees and when, without a sound server
// and without sleeping.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "audio/Capture.h"

namespace audio {

class GeneratedSource : public CaptureStream {
public:
    explicit GeneratedSource(std::uint32_t samplesPerSec = 48000, float masterVolume = 1.0f);

    StreamFormat Format() const override;
    ReadStatus Read(Packet& packet) override;
    void Stop() override;
    float MasterVolume() const override;

    // Queues a packet of interleaved stereo frames (an odd last byte is dropped).
    void PushFrames(std::vector<std::uint8_t> frames);
    // Queues a silent packet of `frames` frames.
    void PushSilence(std::uint32_t frames);
    // Once the queued packets are read, Read reports a broken stream.
    void Fail();
    void SetMasterVolume(float volume);
    // Sets the format the stream reports (tests of formats the capture refuses).
    void SetFormat(const StreamFormat& format);

private:
    StreamFormat format_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Packet> queue_;
    bool stopped_ = false;
    bool failed_ = false;
    float masterVolume_;
};

// `frames` stereo frames of a sine tone of `hz`, peak `amplitude` (0 to 1 of
// full scale) about 128, the same on both channels.
std::vector<std::uint8_t> ToneFrames(std::uint32_t samplesPerSec, double hz, double amplitude,
                                     std::uint32_t frames);
// `frames` stereo frames of constant samples.
std::vector<std::uint8_t> ConstantFrames(std::uint8_t left, std::uint8_t right,
                                         std::uint32_t frames);
// `frames` stereo frames that swing between lo and hi on each channel, frame
// by frame (left lo, right lo, then left hi, right hi, ...).
std::vector<std::uint8_t> SwingFrames(std::uint8_t leftLo, std::uint8_t leftHi,
                                      std::uint8_t rightLo, std::uint8_t rightHi,
                                      std::uint32_t frames);

}  // namespace audio

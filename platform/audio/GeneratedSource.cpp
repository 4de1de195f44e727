/*
 * Serves as a capture stream fed by a test. Push and Fail calls on the test's thread append to a
 * queue under one mutex and signal a condition variable. Read on the capture thread blocks on that
 * variable until a packet, a stop or a failure arrives. The free functions build interleaved
 * unsigned 8-bit stereo byte vectors for PushFrames.
 */
#include "audio/GeneratedSource.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace audio {

GeneratedSource::GeneratedSource(std::uint32_t samplesPerSec, float masterVolume)
    : format_{samplesPerSec, 2, 8, 10000}, masterVolume_(masterVolume) {}

StreamFormat GeneratedSource::Format() const {
    std::lock_guard<std::mutex> hold(lock_);
    return format_;
}

ReadStatus GeneratedSource::Read(Packet& packet) {
    std::unique_lock<std::mutex> hold(lock_);
    // Stop wins over queued packets, but a failure is reported only once the queue is drained,
    // because the predicate lets Read through whenever a packet is queued.
    changed_.wait(hold, [this] { return stopped_ || failed_ || !queue_.empty(); });
    if (stopped_) {
        return ReadStatus::Stopped;
    }
    if (queue_.empty()) {
        return ReadStatus::Failed;
    }
    packet = std::move(queue_.front());
    queue_.pop_front();
    return ReadStatus::Packet;
}

void GeneratedSource::Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    stopped_ = true;
    changed_.notify_all();
}

float GeneratedSource::MasterVolume() const {
    std::lock_guard<std::mutex> hold(lock_);
    return masterVolume_;
}

void GeneratedSource::PushFrames(std::vector<std::uint8_t> frames) {
    Packet packet;
    // Two bytes per frame: a 5-byte vector gives 2 frames and is cut to 4 bytes. The packet is
    // built before the lock is taken.
    packet.frames = static_cast<std::uint32_t>(frames.size() / 2);
    frames.resize(std::size_t{packet.frames} * 2);
    packet.bytes = std::move(frames);
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(packet));
    changed_.notify_all();
}

void GeneratedSource::PushSilence(std::uint32_t frames) {
    Packet packet;
    packet.frames = frames;
    // A silent packet carries only its frame count and no bytes.
    packet.silent = true;
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(packet));
    changed_.notify_all();
}

void GeneratedSource::Fail() {
    std::lock_guard<std::mutex> hold(lock_);
    failed_ = true;
    changed_.notify_all();
}

void GeneratedSource::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    masterVolume_ = volume;
}

void GeneratedSource::SetFormat(const StreamFormat& format) {
    std::lock_guard<std::mutex> hold(lock_);
    format_ = format;
}

std::vector<std::uint8_t> ToneFrames(std::uint32_t samplesPerSec, double hz, double amplitude,
                                     std::uint32_t frames) {
    std::vector<std::uint8_t> out(std::size_t{frames} * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / samplesPerSec);
        // Centred on 128 with a peak of 127. At 48000 Hz, a 1000 Hz tone with amplitude 1 gives
        // 128 for frame 0 and 128 + 127·sin(π/2) = 255 for frame 12.
        const auto sample = static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * s));
        out[2 * std::size_t{i}] = sample;
        out[2 * std::size_t{i} + 1] = sample;
    }
    return out;
}

std::vector<std::uint8_t> ConstantFrames(std::uint8_t left, std::uint8_t right,
                                         std::uint32_t frames) {
    std::vector<std::uint8_t> out(std::size_t{frames} * 2);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        out[i] = left;
        out[i + 1] = right;
    }
    return out;
}

std::vector<std::uint8_t> SwingFrames(std::uint8_t leftLo, std::uint8_t leftHi,
                                      std::uint8_t rightLo, std::uint8_t rightHi,
                                      std::uint32_t frames) {
    std::vector<std::uint8_t> out(std::size_t{frames} * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Even frames take the low values and odd frames the high ones.
        const bool high = (i % 2) != 0;
        out[2 * std::size_t{i}] = high ? leftHi : leftLo;
        out[2 * std::size_t{i} + 1] = high ? rightHi : rightLo;
    }
    return out;
}

}  // namespace audio

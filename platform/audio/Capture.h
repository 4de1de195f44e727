#pragma once
// Loopback capture of the default playback device: what the computer plays,
// as packets of interleaved 8-bit unsigned stereo frames (silence at 128, the
// even byte of each pair left, the odd byte right) at the device's own rate.
//
// A stream is opened through one replaceable factory: the PulseAudio client
// in programs, a generated source in unit tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace audio {

struct StreamFormat {
    std::uint32_t samplesPerSec = 0;
    std::uint16_t channels = 0;       // always 2: the server mixes other layouts to stereo
    std::uint16_t bitsPerSample = 0;  // always 8, unsigned
    std::uint32_t periodUs = 0;       // the device period; one packet is about one period
};

struct Packet {
    std::uint32_t frames = 0;
    // A gap that the sound server marked in the stream: `bytes` is empty and
    // the frames carry no samples.
    bool silent = false;
    std::vector<std::uint8_t> bytes;  // frames x channels samples unless silent
};

enum class ReadStatus : std::uint8_t {
    Packet,   // `packet` holds the next packet
    Stopped,  // Stop() was called
    Failed,   // the stream broke (the server or the device went away); nothing more comes
};

// One open loopback stream. Read is called by one thread; Stop and
// MasterVolume from any thread.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;

    virtual StreamFormat Format() const = 0;

    // Waits for the next packet and moves it into `packet`, reusing its
    // storage. While the device is idle (nothing plays, or it is suspended)
    // nothing comes. Stopped and Failed are final.
    virtual ReadStatus Read(Packet& packet) = 0;

    // Ends a waiting Read, and every later one, with Stopped.
    virtual void Stop() = 0;

    // The playback device's master volume, 0.0 to 1.0, kept current while
    // the stream is open.
    virtual float MasterVolume() const = 0;
};

// Opens a loopback stream of the default playback device through the
// installed factory. Null when there is no sound server, no default device,
// or the device cannot be recorded.
std::shared_ptr<CaptureStream> OpenLoopback();

using CaptureFactory = std::function<std::shared_ptr<CaptureStream>()>;

// Installs the factory OpenLoopback uses and returns the one it replaces. An
// empty factory restores the PulseAudio client.
CaptureFactory SetCaptureFactory(CaptureFactory factory);

}  // namespace audio

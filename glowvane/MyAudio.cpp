#include "MyAudio.h"

#include <algorithm>
#include <system_error>

#include "SwingLevel.h"

namespace {
constexpr int kStopWaitMs = 500;
constexpr std::uint16_t kChannels = 2;
}  // namespace

MyAudio::MyAudio(WindowHandle notify) : NotifyWindow(notify) {}

MyAudio::~MyAudio() {
    StopCapture();
    if (CaptureThreadHandle.joinable()) {
        CaptureThreadHandle.join();
    }
}

int MyAudio::StartCapture() {
    {
        CriticalSectionLock hold(Lock);
        if (!Running) {
            return 0;  // stopped: there is no restart
        }
    }
    if (Initialised) {
        return 1;
    }
    std::shared_ptr<audio::CaptureStream> stream = audio::OpenLoopback();
    if (!stream) {
        return 0;
    }
    // Everything downstream reads even bytes as left and odd bytes as right.
    const audio::StreamFormat format = stream->Format();
    if (format.channels != kChannels || format.bitsPerSample != 8 || format.samplesPerSec == 0 ||
        format.periodUs == 0) {
        return 0;
    }
    Stream = std::move(stream);
    MasterVolume = Stream->MasterVolume();
    CaptureFormat.wFormatTag = 1;  // integer PCM
    CaptureFormat.nChannels = kChannels;
    CaptureFormat.nSamplesPerSec = format.samplesPerSec;
    CaptureFormat.nAvgBytesPerSec = format.samplesPerSec * kChannels;
    CaptureFormat.nBlockAlign = kChannels;
    CaptureFormat.wBitsPerSample = 8;
    CaptureFormat.cbSize = 0;
    DevicePeriod = std::int64_t{format.periodUs} * 10;
    try {
        CaptureThreadHandle = std::thread(&MyAudio::CaptureThread, this);
    } catch (const std::system_error&) {
        Stream.reset();
        return 0;
    }
    Initialised = 1;
    return 1;
}

void MyAudio::CaptureThread() {
    audio::Packet packet;
    audio::CaptureStream* const stream = Stream.get();  // Stream is only reset by this thread
    while (stream->Read(packet) == audio::ReadStatus::Packet) {
        {
            CriticalSectionLock hold(Lock);
            if (!Running) {
                break;
            }
            StorePacket(packet);
        }
        PostMessage(NotifyWindow, WM_AUDIO_DATA, 0, 0);
    }
    // The stream is let go here, whether the thread was stopped or the
    // stream broke, so that a dead connection does not linger until the
    // window closes. Packets still queued are not handed out any more.
    std::shared_ptr<audio::CaptureStream> last;
    {
        CriticalSectionLock hold(Lock);
        ThreadEnded = 1;
        last = std::move(Stream);
    }
    last.reset();
    CaptureThreadDone.Set();
}

// Called under Lock. A silent packet is kept as zero bytes, not as 128.
void MyAudio::StorePacket(const audio::Packet& packet) {
    std::size_t bytes = std::size_t{packet.frames} * kChannels;
    if (!packet.silent) {
        bytes = std::min(bytes, packet.bytes.size());
    }
    // A packet longer than the buffer keeps its first whole frames.
    bytes = std::min(bytes, PacketBuffer.Capacity()) / kChannels * kChannels;
    PacketBuffer.Push(packet.silent ? nullptr : packet.bytes.data(), bytes);
}

int MyAudio::ReadSamples(std::uint8_t* out, std::uint32_t room, std::uint32_t* len) {
    if (out == nullptr || len == nullptr || !Initialised) {
        return 0;
    }
    std::uint32_t n;
    float volume;
    {
        CriticalSectionLock hold(Lock);
        if (!Running || ThreadEnded || PacketBuffer.Empty()) {
            return 0;
        }
        n = static_cast<std::uint32_t>(PacketBuffer.FrontSize());
        if (n > room) {
            PacketBuffer.Pop(nullptr);
            return 0;
        }
        PacketBuffer.Pop(out);
        volume = FollowVolume ? Stream->MasterVolume() : MasterVolume;
    }

    // The levels are those of the sound as captured, before any volume scaling.
    SwingLevel left;
    SwingLevel right;
    for (std::uint32_t i = 0; i + 1 < n; i += 2) {
        left.Add(out[i]);
        right.Add(out[i + 1]);
    }
    LeftLevel = left.Level();
    RightLevel = right.Level();

    if (FollowVolume) {
        MasterVolume = volume;
        const double g = volume >= 1.0 ? 1.0 : (volume > 0.0 ? volume : 0.0);
        for (std::uint32_t i = 0; i < n; ++i) {
            out[i] = static_cast<std::uint8_t>(static_cast<unsigned>(std::min(g * out[i], 255.0)));
        }
    }

    for (std::uint32_t j = 0; 2 * j < n; ++j) {
        out[j] = static_cast<std::uint8_t>((out[2 * j] + out[2 * j + 1]) >> 1);
    }
    *len = n >> 1;
    return 1;
}

void MyAudio::GetChannelLevels(double* left, double* right) {
    *left = LeftLevel;
    *right = RightLevel;
}

float MyAudio::GetMasterVolume() {
    return MasterVolume;
}

void MyAudio::GetCaptureFormat(WAVEFORMATEX* out) {
    if (Initialised && out != nullptr) {
        *out = CaptureFormat;
    }
}

int MyAudio::GetPeriodMs() {
    return Initialised ? static_cast<int>(DevicePeriod / 10000) : 0;
}

void MyAudio::SetFollowSystemVolume(bool on) {
    if (Initialised) {
        FollowVolume = on ? 1 : 0;
    }
}

void MyAudio::StopCapture() {
    std::shared_ptr<audio::CaptureStream> stream;
    {
        CriticalSectionLock hold(Lock);
        Running = 0;
        stream = Stream;  // null once the thread has ended
    }
    if (stream) {
        stream->Stop();
    }
    stream.reset();
    if (CaptureThreadHandle.joinable() && CaptureThreadDone.Wait(kStopWaitMs)) {
        CaptureThreadHandle.join();
    }
}

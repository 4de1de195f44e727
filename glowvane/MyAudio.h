#pragma once
// Loopback capture of what the computer plays. A capture thread takes each
// packet of the default playback device's output (8-bit unsigned stereo at
// the device's rate), queues it in PacketBuffer under Lock and posts
// WM_AUDIO_DATA to the window; on the GUI thread ReadSamples hands the packets
// out one per message, oldest first, with the channel levels, the scaling by
// the system volume and the mix down to one channel.
//
// Calling order: StartCapture once, then the format, the period and volume
// following; ReadSamples once per WM_AUDIO_DATA; StopCapture once; delete.
// There is no restart. Everything but the capture thread runs on the GUI thread.

#include <cstdint>
#include <memory>
#include <thread>

#include "AudioInput.h"
#include "WaveFormat.h"
#include "audio/Capture.h"
#include "audio/PacketFifo.h"
#include "win/Messages.h"
#include "win/Sync.h"

// Posted to the notify window once per captured packet; wParam and lParam 0.
constexpr std::uint32_t WM_AUDIO_DATA = WM_USER + 110;  // 1134

class MyAudio : public AudioInput {
public:
    static constexpr std::size_t kPacketBufferSize = 1u << 20;  // 1 MiB
    static constexpr std::size_t kMaxQueuedPackets = 4096;

    explicit MyAudio(WindowHandle notify);
    ~MyAudio() override;
    MyAudio(const MyAudio&) = delete;
    MyAudio& operator=(const MyAudio&) = delete;

    // Opens the default playback device's loopback and starts the capture
    // thread: 1 on success, 0 when there is no sound server, no playback
    // device, or it cannot be captured (nothing is left open then).
    int StartCapture();

    // Takes the oldest packet not yet read: writes its stereo bytes at out,
    // measures the channel levels, scales the bytes by the master volume when
    // following it, and leaves one mono byte per frame at the start of out,
    // their count in *len. Returns 0 and touches nothing when not capturing,
    // when the capture thread has ended, or when no packet waits. A packet
    // longer than room bytes is discarded unread (0 as well).
    int ReadSamples(std::uint8_t* out, std::uint32_t room, std::uint32_t* len) override;

    void GetChannelLevels(double* left, double* right) override;
    // The master volume read at the start, and again by every ReadSamples
    // while following it.
    float GetMasterVolume() override;
    // The 18-byte capture format: PCM, 2 channels, the device's rate, 8 bits.
    // Leaves out alone unless capturing started.
    void GetCaptureFormat(WAVEFORMATEX* out);
    // The device period in whole milliseconds; 0 unless capturing started.
    int GetPeriodMs();
    // Follow the system's master volume in ReadSamples. Ignored unless
    // capturing started.
    void SetFollowSystemVolume(bool on);
    // Ends the capture thread, waiting up to 500 ms for it; a thread that
    // takes longer is waited for by the destructor.
    void StopCapture();

private:
    void CaptureThread();
    void StorePacket(const audio::Packet& packet);

    float MasterVolume = 0.0f;  // 0.0 to 1.0
    // Packets captured and not yet read, each with its own length. A window
    // that falls behind by more than the buffer (about 10 s at 48 kHz) loses
    // the oldest ones.
    audio::PacketFifo PacketBuffer{kPacketBufferSize, kMaxQueuedPackets};
    std::uint8_t Running = 1;      // cleared by StopCapture; guarded by Lock
    std::uint8_t ThreadEnded = 0;  // the capture thread has returned; guarded by Lock
    CriticalSection Lock;
    std::thread CaptureThreadHandle;
    AutoResetEvent CaptureThreadDone;
    std::uint8_t FollowVolume = 0;
    std::uint8_t Initialised = 0;
    WindowHandle NotifyWindow;
    double LeftLevel = 0.0;
    double RightLevel = 0.0;
    std::int64_t DevicePeriod = 0;  // 100-nanosecond units
    WAVEFORMATEX CaptureFormat{};
    // The open loopback; let go by the capture thread as it ends.
    std::shared_ptr<audio::CaptureStream> Stream;  // guarded by Lock while the thread runs
};

#include "audio/PulseLoopback.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/PacketAssembler.h"

namespace audio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPeriodUs = 10000;
// How long opening waits for each answer of the server.
constexpr auto kAnswerTimeout = std::chrono::seconds(5);
// A stream that delivers nothing for this long is taken as idle (the sink is
// suspended or stalled): the part of a packet it holds is let go, so that it
// does not join sound from after the pause. Nothing is delivered while it is
// idle; whoever reads the packets sees that they stopped coming.
constexpr auto kIdleLimit = std::chrono::milliseconds(100);
// Packets the server may deliver ahead of the reader: one second.
constexpr std::size_t kMaxQueued = 100;

float VolumeOf(const pa_cvolume& volume) {
    const float v = static_cast<float>(pa_cvolume_max(&volume)) / PA_VOLUME_NORM;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The stream runs its own main loop on the thread that reads it: Open on the
// thread that opens it, Read on the capture thread after that. The server's
// data reaches the reader directly, without a main-loop thread of its own
// handing each packet on (a wake-up and a lock more for every 10 ms).
// Callbacks run inside Open and Read, on the reading thread; only Stop and
// MasterVolume are called from other threads.
class PulseLoopback final : public CaptureStream {
public:
    PulseLoopback() = default;
    ~PulseLoopback() override;
    PulseLoopback(const PulseLoopback&) = delete;
    PulseLoopback& operator=(const PulseLoopback&) = delete;

    bool Open();

    StreamFormat Format() const override { return format_; }
    ReadStatus Read(Packet& packet) override;
    void Stop() override;
    float MasterVolume() const override { return volume_.load(); }

private:
    // Runs the main loop until done() holds (true), or until it fails or
    // the time allowed for an answer has passed (false).
    template <class Done>
    bool RunUntil(Done done);
    // Waits for the server, or for a wake-up, until `deadline` at the latest
    // (with none, for as long as it takes), and runs the callbacks that are
    // due. False when the main loop failed.
    bool RunOnce(std::optional<Clock::time_point> deadline);
    bool Ask(pa_operation* operation, const bool& answered);

    static void OnContextState(pa_context* context, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void OnSinkEvent(pa_context* context, pa_subscription_event_type_t type,
                            std::uint32_t index, void* self);
    static void OnSinkVolume(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnStreamRead(pa_stream* stream, std::size_t bytes, void* self);

    pa_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;

    StreamFormat format_;
    std::uint32_t periodFrames_ = 0;
    std::atomic<float> volume_{0.0f};
    std::uint32_t sinkIndex_ = PA_INVALID_INDEX;
    std::atomic<bool> stopped_{false};

    // Touched by the reading thread only.
    pa_context_state_t contextState_ = PA_CONTEXT_UNCONNECTED;
    pa_stream_state_t streamState_ = PA_STREAM_UNCONNECTED;
    bool serverInfoAnswered_ = false;
    bool sinkInfoAnswered_ = false;
    std::string defaultSink_;
    std::string monitorSource_;
    std::uint32_t sinkRate_ = 0;
    std::optional<PacketAssembler> assembler_;
    Clock::time_point lastData_;  // when the server last delivered anything
    bool failed_ = false;         // the context or the stream broke
};

PulseLoopback::~PulseLoopback() {
    if (mainloop_ == nullptr) {
        return;
    }
    // Nothing runs the loop any more; no callback may reach a stream that
    // is being taken down.
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_mainloop_free(mainloop_);
}

bool PulseLoopback::RunOnce(std::optional<Clock::time_point> deadline) {
    int timeoutUs = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::microseconds>(*deadline - Clock::now());
        timeoutUs = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }
    return pa_mainloop_prepare(mainloop_, timeoutUs) >= 0 && pa_mainloop_poll(mainloop_) >= 0 &&
           pa_mainloop_dispatch(mainloop_) >= 0;
}

template <class Done>
bool PulseLoopback::RunUntil(Done done) {
    const auto deadline = Clock::now() + kAnswerTimeout;
    while (!done()) {
        if (failed_ || Clock::now() >= deadline || !RunOnce(deadline)) {
            return false;
        }
    }
    return !failed_;
}

// Waits for the answer to a request.
bool PulseLoopback::Ask(pa_operation* operation, const bool& answered) {
    if (operation == nullptr) {
        return false;
    }
    pa_operation_unref(operation);
    return RunUntil([&] { return answered; });
}

bool PulseLoopback::Open() {
    mainloop_ = pa_mainloop_new();
    if (mainloop_ == nullptr) {
        return false;
    }
    context_ = pa_context_new(pa_mainloop_get_api(mainloop_), program_invocation_short_name);
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, OnContextState, this);
    // A program that only listens must not start a sound server of its own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    if (!RunUntil([this] { return contextState_ == PA_CONTEXT_READY; })) {
        return false;
    }

    if (!Ask(pa_context_get_server_info(context_, OnServerInfo, this), serverInfoAnswered_) ||
        defaultSink_.empty()) {
        return false;
    }

    // Subscribed before the sink is looked up, so that no change of its
    // volume after the answer is missed.
    pa_context_set_subscribe_callback(context_, OnSinkEvent, this);
    pa_operation* operation =
        pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr);
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
    if (!Ask(pa_context_get_sink_info_by_name(context_, defaultSink_.c_str(), OnSinkInfo, this),
             sinkInfoAnswered_) ||
        monitorSource_.empty() || sinkRate_ == 0) {
        return false;
    }

    format_ = StreamFormat{sinkRate_, 2, 8, kPeriodUs};
    periodFrames_ = static_cast<std::uint32_t>(std::uint64_t{sinkRate_} * kPeriodUs / 1000000);
    if (periodFrames_ == 0) {
        periodFrames_ = 1;
    }
    assembler_.emplace(periodFrames_, format_.channels, kMaxQueued);
    lastData_ = Clock::now();

    // The server converts to 8-bit samples and mixes any channel layout to
    // stereo. Fragments of one period keep the packets small and the latency
    // low; the capture does not keep an otherwise idle sink awake. The stream
    // stays on this sink: were the sink removed, the server would otherwise
    // move it to another source, perhaps a microphone; it ends instead.
    pa_sample_spec spec{PA_SAMPLE_U8, sinkRate_, 2};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = periodFrames_ * format_.channels;
    stream_ = pa_stream_new(context_, "Loopback", &spec, &map);
    if (stream_ == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_read_callback(stream_, OnStreamRead, this);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_, monitorSource_.c_str(), &attr, flags) < 0) {
        return false;
    }
    return RunUntil([this] { return streamState_ == PA_STREAM_READY; });
}

ReadStatus PulseLoopback::Read(Packet& packet) {
    for (;;) {
        if (stopped_.load()) {
            return ReadStatus::Stopped;
        }
        if (assembler_->Pop(packet)) {
            return ReadStatus::Packet;
        }
        if (failed_) {
            return ReadStatus::Failed;
        }
        // A suspended or idle sink sends nothing at all. Silence is not made
        // up for it: a packet of the silent kind reads as zero bytes, which
        // is no silence in unsigned samples, and packets that keep coming
        // would hide that the sound stopped.
        std::optional<Clock::time_point> deadline = lastData_ + kIdleLimit;
        if (Clock::now() >= *deadline) {
            assembler_->DropPartial();
            deadline.reset();
        }
        if (!RunOnce(deadline)) {
            failed_ = true;
        }
    }
}

// The loop may be waiting in Read on another thread: wake it to see the flag.
void PulseLoopback::Stop() {
    stopped_.store(true);
    pa_mainloop_wakeup(mainloop_);
}

void PulseLoopback::OnContextState(pa_context* context, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    me->contextState_ = pa_context_get_state(context);
    if (!PA_CONTEXT_IS_GOOD(me->contextState_)) {
        me->failed_ = true;
    }
}

void PulseLoopback::OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    if (info != nullptr && info->default_sink_name != nullptr) {
        me->defaultSink_ = info->default_sink_name;
    }
    me->serverInfoAnswered_ = true;
}

void PulseLoopback::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    if (info != nullptr) {
        me->volume_.store(VolumeOf(info->volume));
        me->sinkIndex_ = info->index;
        me->monitorSource_ = info->monitor_source_name != nullptr ? info->monitor_source_name : "";
        me->sinkRate_ = info->sample_spec.rate;
    }
    if (eol != 0) {  // the end of the list, or an error (no such sink)
        me->sinkInfoAnswered_ = true;
    }
}

void PulseLoopback::OnSinkEvent(pa_context* context, pa_subscription_event_type_t type,
                                std::uint32_t index, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK ||
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE ||
        index != me->sinkIndex_) {
        return;
    }
    pa_operation* operation = pa_context_get_sink_info_by_index(context, index, OnSinkVolume, me);
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

void PulseLoopback::OnSinkVolume(pa_context*, const pa_sink_info* info, int, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    if (info != nullptr && info->index == me->sinkIndex_) {
        me->volume_.store(VolumeOf(info->volume));
    }
}

void PulseLoopback::OnStreamState(pa_stream* stream, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    me->streamState_ = pa_stream_get_state(stream);
    if (!PA_STREAM_IS_GOOD(me->streamState_)) {
        me->failed_ = true;
    }
}

void PulseLoopback::OnStreamRead(pa_stream* stream, std::size_t, void* self) {
    auto* me = static_cast<PulseLoopback*>(self);
    for (;;) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0) {
            me->failed_ = true;
            return;
        }
        if (bytes == 0) {
            return;
        }
        me->lastData_ = Clock::now();
        if (data != nullptr) {
            me->assembler_->AppendData(static_cast<const std::uint8_t*>(data), bytes);
        } else {
            me->assembler_->AppendHole(bytes);
        }
        pa_stream_drop(stream);
    }
}

}  // namespace

std::shared_ptr<CaptureStream> OpenPulseLoopback() {
    auto stream = std::make_shared<PulseLoopback>();
    if (!stream->Open()) {
        return nullptr;
    }
    return stream;
}

}  // namespace audio

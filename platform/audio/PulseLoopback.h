#pragma once
// The production capture stream: a PulseAudio client (also served by
// PipeWire's PulseAudio server) that records the monitor of the default sink.

#include <memory>

#include "audio/Capture.h"

namespace audio {

// Connects to the user's sound server (PULSE_SERVER and the client
// configuration choose it; a server is never started for it), finds the
// default sink and records its monitor as 8-bit unsigned stereo at the sink's
// own rate, in packets of 10 ms. A sink of another channel count is mixed to
// stereo by the server. Null when the server does not answer within a few
// seconds, there is no default sink, or its monitor cannot be recorded.
std::shared_ptr<CaptureStream> OpenPulseLoopback();

}  // namespace audio

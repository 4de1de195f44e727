#pragma once
// The no-audio watchdog: when sample blocks stop coming (the player paused,
// the device went quiet without sending silence), the display and the
// keyboard's bands must still fall. It runs on a timer tick.

#include <cstdint>

#include "WindowState.h"

// The limit after which the sound counts as stopped.
inline constexpr std::uint32_t NO_AUDIO_LIMIT_MS = 200;

// One tick of the watchdog, every intervalMs. A block completed since the
// last tick clears NoAudio and the count of silent ticks. Otherwise the
// silent ticks are counted until they make more than 200 ms; from then on
// NoAudio is set and every tick returns true: the caller renders the
// spectrum of silence.
bool NoAudioWatchdogTick(SpectrumState& state, std::uint32_t intervalMs);

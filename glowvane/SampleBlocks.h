#pragma once
// Captured packets into sample blocks: the mono samples of each packet are
// collected in SampleAccumulator, cut into blocks of 2048, and each new block
// is put behind the one before it into the 4096-sample SampleWindow, so that
// successive windows overlap by half.

#include <cstdint>

#include "AudioInput.h"
#include "WindowState.h"

struct AudioDataResult {
    bool passOn;  // hand the message on to the inherited dispatch
    bool render;  // a new SampleWindow is ready and rendering is enabled
};

// The work of the window's WM_AUDIO_DATA handler. accumulatedBytes is the
// fill of SampleAccumulator; it stays below one block after every call, so
// the accumulator always has room for a packet of up to 1 MiB less a block.
// A packet bringing more than one block cuts them all; the window is then
// made of the last two and rendered once.
AudioDataResult TakeAudioPacket(SpectrumState& state, std::uint32_t& accumulatedBytes,
                                AudioInput& audio);

#include "SampleBlocks.h"

#include <cstring>

namespace {

void JoinWindow(SpectrumState& state, int older, int newer) {
    std::memcpy(state.SampleWindow.data(), state.SampleBlocks[older].data(), AUDIO_BLOCK_SIZE);
    std::memcpy(state.SampleWindow.data() + AUDIO_BLOCK_SIZE, state.SampleBlocks[newer].data(),
                AUDIO_BLOCK_SIZE);
}

}  // namespace

AudioDataResult TakeAudioPacket(SpectrumState& state, std::uint32_t& accumulatedBytes,
                                AudioInput& audio) {
    std::uint8_t* const accumulator = state.SampleAccumulator.data();
    const std::uint32_t room = SAMPLE_ACCUMULATOR_SIZE - accumulatedBytes;
    std::uint32_t len = 0;
    if (audio.ReadSamples(accumulator + accumulatedBytes, room, &len) == 0 || len > room) {
        return {true, false};
    }
    accumulatedBytes += len;
    if (accumulatedBytes < AUDIO_BLOCK_SIZE) {
        return {false, false};
    }

    // Every complete block is cut at once: were only one cut per message,
    // packets longer than a block would make the fill grow with every
    // message until the accumulator had no room left. For the usual packets
    // (under 2048 frames) it is exactly one block.
    bool windowReady = false;
    std::uint32_t offset = 0;
    while (accumulatedBytes - offset >= AUDIO_BLOCK_SIZE) {
        std::memcpy(state.SampleBlocks[state.BlockIndex].data(), accumulator + offset,
                    AUDIO_BLOCK_SIZE);
        offset += AUDIO_BLOCK_SIZE;
        if (state.BlockIndex == 1) {
            state.BothBlocksFilled = 1;
            JoinWindow(state, 0, 1);
            windowReady = true;
            state.BlockIndex = 0;
        } else {
            if (state.BothBlocksFilled) {
                JoinWindow(state, 1, 0);
                windowReady = true;
            }
            state.BlockIndex = 1;
        }
    }
    accumulatedBytes -= offset;
    std::memmove(accumulator, accumulator + offset, accumulatedBytes);

    state.NewAudio = 1;
    return {true, windowReady && state.RenderEnabled != 0};
}

/*
 * Counts timer ticks that pass without a new sample block and sets NoAudio once they span more
 * than 200 ms; any new block resets the count.
 */
#include "NoAudioWatchdog.h"

bool NoAudioWatchdogTick(SpectrumState& state, std::uint32_t intervalMs) {
    if (state.NewAudio) {
        state.NewAudio = 0;
        state.NoAudio = 0;
        state.SilentTicks = 0;
        return false;
    }
    // The product is taken in 64 bits so a large interval cannot wrap. At 10 ms ticks, the 22nd
    // silent tick sees 21 x 10 = 210 > 200 and returns true. The count then stops growing, so
    // every later silent tick returns true as well.
    if (std::uint64_t{state.SilentTicks} * intervalMs > NO_AUDIO_LIMIT_MS) {
        state.NoAudio = 1;
        return true;
    }
    ++state.SilentTicks;
    state.NoAudio = 0;
    return false;
}

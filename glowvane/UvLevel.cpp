/*
 * Sets the bottom light level from either the channel meters times master volume or the swing of
 * the sample window, then lifts quiet levels; with no audio it is zero.
 */
#include "UvLevel.h"

#include "SwingLevel.h"

double CompressUvLevel(double level, double gainBase) {
    const double x = level / 255.0;
    // Example: level 127.5 gives x 0.5; with gainBase 0.1 it becomes 127.5 / 0.6 = 212.5.
    if (x < 0.9) {
        level = level / (x + gainBase);
    }
    return level < 255.0 ? level : 255.0;
}

void ComputeUvLevel(SpectrumState& state, AudioInput& audio) {
    double& uvLevel = state.DeviceBandLevels[UV_LEVEL_INDEX];
    if (state.NoAudio) {
        uvLevel = 0.0;
        return;
    }
    double level;
    if (state.ConfigBlock.AutoAdjVolume) {
        double left = 0.0;
        double right = 0.0;
        audio.GetChannelLevels(&left, &right);
        level = (left + right) * 0.5 * audio.GetMasterVolume();
    } else {
        SwingLevel swing;
        for (std::uint8_t sample : state.SampleWindow) {
            swing.Add(sample);
        }
        level = swing.Level();
    }
    uvLevel = CompressUvLevel(level, state.ConfigBlock.GainBase);
}

#include "BandProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int SentBandCount(const KeyboardInfo& info) {
    return std::min<int>(info.BandCount, DEVICE_BAND_COUNT);
}

std::uint8_t BandByte(double magnitude, double gain, const KeyboardInfo& info) {
    const std::uint8_t mode = info.ModeBytes[0];
    double scale;
    if (mode == REPORT_MODE_DEVICE_SCALE) {
        scale = info.LevelScale;
    } else if (mode == REPORT_MODE_HALF_COUNT) {
        // The keyboard's own count, as it reported it.
        scale = info.BandCount / 2;
    } else {
        return mode;
    }
    const double v = scale * gain * std::log(std::fabs(magnitude) + 1.0);
    if (!(v >= 1.0)) {
        return 0;
    }
    // A band louder than a byte holds is sent as the loudest byte: cut to
    // its low 8 bits, 256 would turn the lights off at the loudest moment.
    return static_cast<std::uint8_t>(std::min(v, 255.0));
}

void BuildBandLevelFrame(const SpectrumState& state, std::uint8_t frame[MS_FRAME_SIZE]) {
    const int n = SentBandCount(state.KeyboardInfo);
    frame[0] = CMD_MS_BAND_LEVELS;
    frame[1] = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        frame[BAND_FRAME_FIRST_BAND + i] =
            BandByte(state.DeviceBandLevels[i], state.ConfigBlock.DeviceFreqBand[i].Gain,
                     state.KeyboardInfo);
    }
    // UvLevel is 0 to 255 by construction.
    frame[BAND_FRAME_LEVEL] =
        static_cast<std::uint8_t>(std::clamp(state.DeviceBandLevels[UV_LEVEL_INDEX], 0.0, 255.0));
}

std::string VersionText(const std::uint8_t frame[MS_FRAME_SIZE]) {
    char text[64];
    std::snprintf(text, sizeof text, "HwVer:%d.%d FwVer:%d.%d MsVer:%d.%d", frame[1] >> 4,
                  frame[1] & 0x0F, frame[2] >> 4, frame[2] & 0x0F, frame[3] >> 4, frame[3] & 0x0F);
    return text;
}

#pragma once
// Glowvane's settings record: the layout of the keyboard's bands and of the
// bars on screen, the display's colours and timings, and the level value's
// gain base. Loaded once per run (ConfigFile.h), edited in place by the
// settings dialog, read in place by everyone else.

#include <cstdint>

inline constexpr int UI_BAND_COUNT = 160;     // bars on screen
inline constexpr int DEVICE_BAND_COUNT = 22;  // keyboard bands

struct BandSetting {
    std::uint32_t Freq;           // centre bin of the 4096-point transform
    double Gain;                  // factor on the band's level
    std::uint32_t LBandMixCount;  // neighbour bins below Freq mixed in, 0 to 30
    std::uint32_t RBandMixCount;  // neighbour bins above Freq mixed in, 0 to 30

    friend bool operator==(const BandSetting&, const BandSetting&) = default;
};

// Colours are 0x00BBGGRR (red in the low byte), as the settings file keeps them.
struct ConfigBlock {
    std::int32_t SamplingRate;  // capture rate of the run that last wrote the file
    bool AutoAdjVolume;         // follow the system's master volume
    double GainBase;            // base term of the level value's compression
    BandSetting DeviceFreqBand[DEVICE_BAND_COUNT];
    BandSetting UIFreqBand[UI_BAND_COUNT];
    std::uint32_t TextColor;
    std::uint32_t BackgroundColor;
    std::uint32_t ButtonColor;
    std::uint32_t UvLevelColor;
    std::uint32_t SpecColor;
    std::uint32_t SpecTopColor;
    std::uint32_t GridColor;
    std::uint32_t GridTextColor;
    std::uint32_t BorderColor;
    std::uint32_t SpecUpdateTime;        // ms between two fall steps; at least 1
    std::uint32_t SpecTopPointStopTime;  // ms a raised peak mark holds
    std::uint32_t SpecTopPointDownStep;  // pixels a peak mark falls per step
    std::uint32_t SpecBandDownStep;      // pixels a bar falls per step, before scaling

    friend bool operator==(const ConfigBlock&, const ConfigBlock&) = default;
};

#pragma once
// The keyboard's music mode as Glowvane speaks it: the command codes, the
// version rule, the caption of an accepted version, and the band frame that
// streams the band levels every 50 ms. Every exchange is one 64-byte frame
// whose byte 0 is the command.

#include <cstdint>
#include <string>

#include "WindowState.h"

inline constexpr std::uint8_t CMD_MS_GET_VERSION = 0x64;
inline constexpr std::uint8_t CMD_MS_GET_BANDS = 0x65;
inline constexpr std::uint8_t CMD_MS_PREVIOUS = 0x66;
inline constexpr std::uint8_t CMD_MS_NEXT = 0x67;
inline constexpr std::uint8_t CMD_MS_BAND_LEVELS = 0x69;
inline constexpr std::uint8_t CMD_MS_GET_MODE = 0x6A;
inline constexpr std::uint8_t CMD_MS_START = 0x6B;

// The music-mode version (byte 3 of the version reply) this program speaks.
inline constexpr std::uint8_t MS_REQUIRED_VERSION = 0x01;

// Byte 8 of the mode reply: how the band bytes are scaled.
inline constexpr std::uint8_t REPORT_MODE_DEVICE_SCALE = 0;  // by the keyboard's LevelScale
inline constexpr std::uint8_t REPORT_MODE_HALF_COUNT = 1;    // by half the band count
// Any other mode sends the mode value itself as every band byte.

inline constexpr int MS_FRAME_SIZE = 64;
inline constexpr int BAND_FRAME_FIRST_BAND = 2;
inline constexpr int BAND_FRAME_LEVEL = 24;  // the bottom-light level

// The bands a band frame carries: the keyboard's count, but no more than the
// 22 the settings describe, so that the band bytes end before the level byte.
int SentBandCount(const KeyboardInfo& info);

// The byte of one band: the magnitude on a logarithmic scale, times the
// band's gain and the report mode's scale, truncated; below 1 it is 0, and
// above 255 it is 255.
std::uint8_t BandByte(double magnitude, double gain, const KeyboardInfo& info);

// The band frame from the band magnitudes and the level in DeviceBandLevels.
// Bytes the frame does not name are left as they are.
void BuildBandLevelFrame(const SpectrumState& state, std::uint8_t frame[MS_FRAME_SIZE]);

// "HwVer:1.0 FwVer:1.2 MsVer:0.1" from bytes 1 to 3 of a version reply, each
// byte a version of two nibbles, major first.
std::string VersionText(const std::uint8_t frame[MS_FRAME_SIZE]);

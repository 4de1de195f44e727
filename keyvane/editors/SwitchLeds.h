#pragma once
// What the hardware description says of the switch LEDs (the per-key LEDs):
// the LED type in bits 0 and 1 of byte 486, and 8-bit single-colour LEDs,
// marked by a high nibble of 2 in byte 492, which count before the type
// where the colour controls are fitted to the LEDs.

#include <array>
#include <cstdint>

#include "HwConfigLayout.h"

enum class SwitchLeds {
    Rgb,            // type 0
    SingleColour,   // type 1: a 6-bit level
    SingleColour8,  // byte 492: an 8-bit level
    None,           // type 2
    Unknown,        // type 3
};

inline int SwitchLedType(const std::array<std::uint8_t, kHwConfigSize>& image) {
    return image[kSwitchLedTypeOffset] & 0x03;
}

inline SwitchLeds SwitchLedsOf(const std::array<std::uint8_t, kHwConfigSize>& image) {
    if ((image[kLedLevelOffset] >> 4) == 2) {
        return SwitchLeds::SingleColour8;
    }
    switch (SwitchLedType(image)) {
        case 0:
            return SwitchLeds::Rgb;
        case 1:
            return SwitchLeds::SingleColour;
        case 2:
            return SwitchLeds::None;
        default:
            return SwitchLeds::Unknown;
    }
}

// Single-colour LEDs have a brightness level (text 79) in place of colour
// channels (text 70).
inline bool HasBrightnessLevel(SwitchLeds leds) {
    return leds == SwitchLeds::SingleColour || leds == SwitchLeds::SingleColour8;
}

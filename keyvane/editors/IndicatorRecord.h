#pragma once
// The records of the CAPS, SCROLL and NUM indicators in the lighting block:
// how each lights (9 bytes at lighting::IndicatorRecord(i)) and which key
// functions it runs when it lights and when it turns off (9 bytes at
// lighting::IndicatorAction(i)). Indicator index: 0 CAPS, 1 SCROLL, 2 NUM.

#include <cstddef>
#include <cstdint>

#include "LightingBlock.h"

namespace indicator {

inline constexpr int kCount = 3;

// Byte 0 of an indicator record.
inline constexpr std::size_t kFlags = 0;
inline constexpr std::uint8_t kOnBit = 0x01;
// Bits 1-2: 0 a switch LED; any other value a WS2812 LED, which the program
// writes as bit 1 alone.
inline constexpr std::uint8_t kSourceBits = 0x06;
inline constexpr std::uint8_t kWs2812Source = 0x02;
inline constexpr std::uint8_t kFollowBit = 0x08;  // follows the switch-LED effect
inline constexpr int kEffectShift = 4;            // bits 4-7
inline constexpr int kEffects = 4;                // random, cycle, flashing, fixed colour
inline constexpr std::size_t kRed = 1;            // the fixed colour: red, green, blue
inline constexpr std::size_t kWsLed = 4;          // WS2812 LED 0 .. 31
inline constexpr std::size_t kLedByte0 = 5;       // the chosen switch LED: key table byte 0,
inline constexpr std::size_t kLedByte1 = 6;       // byte 1 bits 0-6,
inline constexpr std::size_t kColumn = 7;         // its matrix column
inline constexpr std::size_t kRow = 8;            // and row

// An indicator action record.
inline constexpr std::size_t kActionEnabled = 0;
inline constexpr std::size_t kLitFunction = 1;   // KeyFunction, 4 bytes
inline constexpr std::size_t kDarkFunction = 5;  // KeyFunction, 4 bytes

inline bool Valid(int i) {
    return i >= 0 && i < kCount;
}

}  // namespace indicator

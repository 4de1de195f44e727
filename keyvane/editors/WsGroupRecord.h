#pragma once
// One WS2812 group of the lighting block: 54 bytes at lighting::WsGroup(g).
// The keyboard drives up to 32 WS2812 LEDs, numbered 0 to 31, in four such
// groups. What is read from a record is held to the record's own bytes: a
// count above 32 or LED numbers of 32 and more from the keyboard never reach
// past the list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LightingBlock.h"

namespace wsgroup {

inline constexpr std::size_t kSpeed = 0;        // uint16, 1 .. 64
inline constexpr std::size_t kEnabled = 2;      // 0 or 1
inline constexpr std::size_t kEffect = 3;       // 0 .. 9
inline constexpr std::size_t kBrightness = 4;   // 0 .. 100
inline constexpr std::size_t kColourOrder = 5;  // 0 GRB, 1 RGB
inline constexpr std::size_t kLedCount = 6;     // valid entries of the list
inline constexpr std::size_t kLedList = 10;     // LED numbers; unused entries 0xFF
inline constexpr std::size_t kColours = 42;     // slot k: red, green, blue at 42 + 3k

inline constexpr int kMaxLeds = 32;
inline constexpr int kEffects = 10;
inline constexpr int kColourSlots = 4;
inline constexpr int kMaxBrightness = 100;
inline constexpr std::uint8_t kNoLed = 0xFF;

static_assert(kLedList + kMaxLeds == kColours);
static_assert(kColours + 3 * kColourSlots == lighting::kWsGroupSize);

inline bool ValidGroup(int g) {
    return g >= 0 && g < lighting::kWsGroupCount;
}

// Offset of field `field` of group g (0 .. 3) in the block.
inline std::size_t At(int g, std::size_t field) {
    return lighting::WsGroup(g) + field;
}

// Offset of colour slot k (0 .. 3) of group g in the block.
inline std::size_t ColourSlot(int g, int k) {
    return At(g, kColours + 3 * static_cast<std::size_t>(k));
}

// The listed entries of group g as the record holds them: the first LED
// count entries, at most 32 of them, whatever numbers they carry.
std::vector<int> ListedLeds(const LightingBlock& block, int g);

// LED numbers 0 .. 31 listed by no group (a scan of a group's list ends at
// its first number of 32 or more), ascending. `used` gets the flags.
std::vector<int> FreeLeds(const LightingBlock& block, std::array<std::uint8_t, kMaxLeds>& used);

// Writes the LED list of group g: the numbers below 32, in order, at most 32
// of them (others are skipped), the rest of the list 0xFF, and the count of
// the numbers written.
void StoreLedList(LightingBlock& block, int g, const std::vector<int>& numbers);

// The number a list item's text shows; text that is no number counts as 0.
int LedNumber(const std::string& text);

}  // namespace wsgroup

#pragma once
// The keyboard's 2416-byte hardware description and the variants the
// simulator can present.

#include <array>
#include <cstdint>
#include <string>

namespace kbdsim {

constexpr std::size_t kHwConfigSize = 2416;
// The description is read in two replies; the first carries this many bytes.
constexpr std::size_t kHwConfigFirstPart = 432;
using HwConfigImage = std::array<std::uint8_t, kHwConfigSize>;

// Offsets within the description.
namespace hw {
constexpr std::size_t KeyAttributes = 244;  // 176 bytes, by KeyNumber
constexpr std::size_t ScanEntryCount = 421;
constexpr std::size_t SwitchLedType = 486;  // bits 0-1
constexpr std::size_t Buzzer = 487;         // bit 0
constexpr std::size_t LedDepth = 492;       // high nibble 2: 8-bit single colour
constexpr std::size_t Columns = 564;
constexpr std::size_t Rows = 565;
constexpr std::size_t KeyTable = 566;  // [22 columns][6 rows] x 14 bytes
constexpr std::size_t KeyEntrySize = 14;
constexpr std::size_t EntryOffset(int column, int row) {
    return KeyTable + 84 * static_cast<std::size_t>(column) +
           KeyEntrySize * static_cast<std::size_t>(row);
}
}  // namespace hw

enum class SwitchLeds : std::uint8_t {
    Rgb,               // RGB switch LEDs, 6-bit channels
    SingleColour,      // one colour, 6-bit level
    SingleColour8Bit,  // one colour, 8-bit level
    None,              // no switch LEDs
};

struct HwVariant {
    bool extraKeys = true;  // 108 keys; false: 104
    SwitchLeds leds = SwitchLeds::Rgb;
    bool buzzer = true;
};

HwConfigImage BuildHwConfigImage(const HwVariant& variant);

// Reads a *.PhyCfg file (magic 0x8604, then the description). False with a
// message in `error` when the file cannot be read, has the wrong magic or is
// too short.
bool LoadPhyCfg(const std::string& path, HwConfigImage& image, std::string& error);

// Switch-LED kind as the description states it.
SwitchLeds SwitchLedsOf(const HwConfigImage& image);

}  // namespace kbdsim

#pragma once
// The keyboard's custom colour pictures (code 52, read with 51) and the
// eight custom effect groups of the lighting block that show them (written
// with code 50). A picture gives every cell of the 22 x 6 key matrix a red,
// green and blue byte, column by column; a group names a picture and how it
// is shown.

#include <array>
#include <cstddef>
#include <cstdint>

#include "KeyTableWalker.h"
#include "LightingBlock.h"

inline constexpr int kBacklightPictureCount = 100;
inline constexpr std::size_t kBacklightPictureSize = 3 * kKeyTableCells;  // 396
using BacklightPicture = std::array<std::uint8_t, kBacklightPictureSize>;

// Offset of the red byte of cell (column, row); green and blue follow.
constexpr std::size_t PictureCellOffset(int column, int row) {
    return 18 * static_cast<std::size_t>(column) + 3 * static_cast<std::size_t>(row);
}
static_assert(PictureCellOffset(kKeyTableColumns - 1, kKeyTableRows - 1) + 3 ==
              kBacklightPictureSize);

namespace custom_effect {

// Fields of one group (lighting::CustomEffectGroup(g)); little-endian.
inline constexpr std::size_t kMode = 0;     // 0 .. 4, see the mode buttons
inline constexpr std::size_t kPicture = 1;  // uint16, a picture number 0 .. 99
inline constexpr std::size_t kSpeed = 3;    // uint16, 1 .. 64
inline constexpr int kModes = 5;  // static, scroll left, scroll right, breathing, flashing
static_assert(kSpeed == lighting::kCustomGroupSpeed);

// The eight groups as code 50 takes them.
inline constexpr std::size_t kAllGroupsSize =
    lighting::kCustomEffectGroupSize * lighting::kCustomEffectGroupCount;  // 40

}  // namespace custom_effect

// Colours of the picture tab, as 0xBBGGRR values.
namespace picture_colour {

inline constexpr std::int32_t kDefaultKey = 0x6A | (0xB5 << 8) | (0xFF << 16);
inline constexpr std::int32_t kBorder = 0x26 | (0x73 << 8) | (0x97 << 16);

constexpr std::int32_t Make(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// What single-colour LEDs show of a colour: its luminance in all three
// channels.
constexpr std::int32_t Grey(std::int32_t colour) {
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    const int level = static_cast<int>(0.2989 * red + 0.587 * green + 0.114 * blue) & 0xFF;
    return Make(level, level, level);
}

// A key label is white unless its key is nearly white; then it is drawn in
// the inverted colour.
constexpr std::int32_t LabelInk(std::int32_t colour) {
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    if (red >= 221 && green >= 221 && blue >= 221) {
        return Make(255 - red, 255 - green, 255 - blue);
    }
    return Make(255, 255, 255);
}

}  // namespace picture_colour

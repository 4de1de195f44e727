#pragma once
// The keys of the simulated full-size keyboard: where each sits in the 22 x 6
// matrix and on the 1230 x 383 keyboard picture, its label and what it types
// by default.

#include <cstdint>
#include <vector>

namespace kbdsim {

constexpr int kMatrixColumns = 22;
constexpr int kMatrixRows = 6;
constexpr int kPictureWidth = 1230;  // pixels at 96 dpi
constexpr int kPictureHeight = 383;

// Attributes of the hardware description's key attribute table.
constexpr std::uint8_t kAttrNoSwitchLed = 0xB0;  // media keys: no switch LED under them
constexpr std::uint8_t kAttrFnKey = 0xB1;        // the Fn key: layer key, no trigger of its own
constexpr std::uint8_t kAttrLightKey = 0xB2;     // the lighting key: hard-wired to the back light

enum class KeyRole : std::uint8_t {
    Usage,     // a keyboard usage
    Consumer,  // a consumer (media) usage
    Fn,        // switches function layer 1 on
    Light,     // next back-light effect
};

struct LayoutKey {
    const char* label;                       // at most 5 ASCII characters
    std::uint8_t column;                     // matrix column 0..21
    std::uint8_t row;                        // matrix row 0..5
    std::uint8_t keyNumber;                  // 0..175
    std::uint16_t left, top, width, height;  // pixels at 96 dpi
    KeyRole role;
    std::uint16_t usage;     // keyboard usage or consumer usage, by role
    std::uint8_t attribute;  // 0 or one of kAttr*
};

// A US full-size board: 104 keys (the Fn key in place of the right Windows
// key), or 108 with Mute, Volume down, Volume up and the lighting key above
// the number pad.
std::vector<LayoutKey> FullSizeLayout(bool extraKeys);

}  // namespace kbdsim

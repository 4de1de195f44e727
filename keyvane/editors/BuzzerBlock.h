#pragma once
// The keyboard's key-click buzzer settings: 22 bytes read with code 70 and
// written with code 71, little-endian. Bytes 8 to 21 are not ours: they go
// back as the keyboard sent them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kBuzzerBlockSize = 22;
using BuzzerBlock = std::array<std::uint8_t, kBuzzerBlockSize>;

namespace buzzer {

inline constexpr std::size_t kFrequency = 0;  // uint16, Hz
inline constexpr std::size_t kVolume = 2;     // uint16, 0..20
inline constexpr std::size_t kSoundTime = 4;  // uint16, ms
inline constexpr std::size_t kPauseTime = 6;  // uint8, ms
inline constexpr std::size_t kBuffered = 7;   // uint8, key presses held for sounding
inline constexpr int kMaxVolume = 20;

// One of the four fields the user types, by the Tag of its edit.
struct Field {
    std::size_t Offset;
    std::size_t Width;  // bytes
    int Min;
    int Max;
    int Default;  // what an edit starts with and is set back to
    int Text;     // language text telling the range
};

inline constexpr Field kFields[] = {
    {kFrequency, 2, 200, 4000, 1396, 677},
    {kSoundTime, 2, 1, 5000, 50, 678},
    {kPauseTime, 1, 1, 255, 10, 679},
    {kBuffered, 1, 1, 255, 200, 680},
};
inline constexpr int kFieldCount = 4;

// An edit's text as a decimal number; -1 when it is none (empty, or not only
// digits), so that it falls outside every range.
inline int ParseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 9) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

inline bool InRange(const Field& field, int value) {
    return value >= field.Min && value <= field.Max;
}

inline void Put(BuzzerBlock& block, std::size_t offset, std::size_t width, int value) {
    block.at(offset) = static_cast<std::uint8_t>(value);
    if (width == 2) {
        block.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    }
}

inline int Get(const BuzzerBlock& block, std::size_t offset, std::size_t width) {
    return width == 2 ? block.at(offset) | (block.at(offset + 1) << 8) : block.at(offset);
}

}  // namespace buzzer

#pragma once
// The keyboard's lighting area as it sends it (reply code 31): switch-LED
// colour and effects, the indicator records, the custom effect groups, the
// WS2812 groups, the indicator actions and the power-off flags. Keyvane reads
// it whole and writes each piece back with that piece's own command.
// Multi-byte fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kLightingBlockSize = 362;
using LightingBlock = std::array<std::uint8_t, kLightingBlockSize>;

namespace lighting {

inline constexpr std::size_t kEffectCount = 0;  // built-in effects n; effects run 0 .. n + 7
inline constexpr std::size_t kCurrentEffect = 1;
inline constexpr std::size_t kRed = 3;
inline constexpr std::size_t kGreen = 4;
inline constexpr std::size_t kBlue = 5;
inline constexpr std::size_t kEffectSpeeds = 6;   // uint16 per built-in effect e at 6 + 2e
inline constexpr std::size_t kEffectParams = 36;  // one byte per built-in effect e at 36 + e
inline constexpr int kBuiltInEffects = 15;        // effects 15 on are the custom effect groups

inline constexpr std::size_t kIndicatorRecords = 51;  // CAPS, SCROLL, NUM
inline constexpr std::size_t kIndicatorRecordSize = 9;
inline constexpr std::size_t kCustomEffectGroups = 78;
inline constexpr std::size_t kCustomEffectGroupSize = 5;
inline constexpr int kCustomEffectGroupCount = 8;
inline constexpr std::size_t kCustomGroupSpeed = 3;  // uint16 within a custom effect group
inline constexpr std::size_t kWsGroups = 118;
inline constexpr std::size_t kWsGroupSize = 54;
inline constexpr int kWsGroupCount = 4;
inline constexpr std::size_t kIndicatorActions = 334;  // CAPS, SCROLL, NUM
inline constexpr std::size_t kIndicatorActionSize = 9;
inline constexpr std::size_t kPowerOffFlags = 361;

constexpr std::size_t IndicatorRecord(int i) {
    return kIndicatorRecords + kIndicatorRecordSize * static_cast<std::size_t>(i);
}
constexpr std::size_t CustomEffectGroup(int g) {
    return kCustomEffectGroups + kCustomEffectGroupSize * static_cast<std::size_t>(g);
}
constexpr std::size_t WsGroup(int g) {
    return kWsGroups + kWsGroupSize * static_cast<std::size_t>(g);
}
constexpr std::size_t IndicatorAction(int i) {
    return kIndicatorActions + kIndicatorActionSize * static_cast<std::size_t>(i);
}
// Where the speed (uint16) of effect e lies: a built-in effect's own field,
// or, from 15 on, the speed field of custom effect group e - 15. An effect
// number past the last group has no record; its offset may lie past the
// block.
constexpr std::size_t EffectSpeed(int effect) {
    return effect < kBuiltInEffects
               ? kEffectSpeeds + 2 * static_cast<std::size_t>(effect)
               : CustomEffectGroup(effect - kBuiltInEffects) + kCustomGroupSpeed;
}

// The pieces of the block that Keyvane writes back, each with its own
// command: the values of the four switch-LED setters (the current effect, the
// colour, the speeds and the parameters of the built-in effects), each
// indicator record, the eight custom effect groups (written together), each
// WS2812 group, each indicator action and the power-off flags.
struct Piece {
    std::size_t Offset;
    std::size_t Size;
};
inline constexpr Piece kEffectPiece{kCurrentEffect, 1};
inline constexpr Piece kColourPiece{kRed, 3};
inline constexpr Piece kSpeedPiece{kEffectSpeeds, 2 * kBuiltInEffects};
inline constexpr Piece kParameterPiece{kEffectParams, kBuiltInEffects};
inline constexpr Piece kCustomEffectsPiece = {kCustomEffectGroups,
                                              kCustomEffectGroupSize* kCustomEffectGroupCount};
inline constexpr Piece kPowerOffPiece{kPowerOffFlags, 1};
constexpr Piece IndicatorPiece(int i) {
    return {IndicatorRecord(i), kIndicatorRecordSize};
}
constexpr Piece WsGroupPiece(int g) {
    return {WsGroup(g), kWsGroupSize};
}
constexpr Piece IndicatorActionPiece(int i) {
    return {IndicatorAction(i), kIndicatorActionSize};
}

static_assert(EffectSpeed(14) == 34 && EffectSpeed(15) == 81);
static_assert(IndicatorRecord(3) == kCustomEffectGroups);
static_assert(CustomEffectGroup(kCustomEffectGroupCount) == kWsGroups);
static_assert(WsGroup(kWsGroupCount) == kIndicatorActions);
static_assert(IndicatorAction(3) == kPowerOffFlags);
static_assert(kPowerOffFlags + 1 == kLightingBlockSize);

inline std::uint16_t ReadU16(const LightingBlock& block, std::size_t offset) {
    return static_cast<std::uint16_t>(block.at(offset) | (block.at(offset + 1) << 8));
}

inline void WriteU16(LightingBlock& block, std::size_t offset, std::uint16_t value) {
    block.at(offset) = static_cast<std::uint8_t>(value);
    block.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace lighting

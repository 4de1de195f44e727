#pragma once
// Everything the keyboard stores: its hardware description and each
// configuration area, laid out byte for byte as they travel.

#include <array>
#include <cstddef>
#include <cstdint>

#include "HwDescription.h"

namespace kbdsim {

constexpr int kLayers = 8;
constexpr int kMacroGroups = 100;
constexpr int kPictures = 100;

constexpr std::size_t kFnLayerSize = 1408;
constexpr std::size_t kTrigLayerSize = 2832;
constexpr std::size_t kLayerStateSize = 10;
constexpr std::size_t kMacroSize = 2048;
constexpr std::size_t kLockKeySize = 1024;
constexpr std::size_t kLightingSize = 362;
constexpr std::size_t kPictureSize = 396;
constexpr std::size_t kBuzzerSize = 22;

// Offsets within the lighting block.
namespace light {
constexpr std::size_t EffectCount = 0;
constexpr std::size_t CurrentEffect = 1;
constexpr std::size_t Colour = 3;   // red, green, blue
constexpr std::size_t Speeds = 6;   // uint16 per built-in effect
constexpr std::size_t Params = 36;  // one byte per built-in effect
constexpr std::size_t Indicators = 51;
constexpr std::size_t IndicatorSize = 9;
constexpr std::size_t CustomGroups = 78;
constexpr std::size_t CustomGroupSize = 5;
constexpr std::size_t WsGroups = 118;
constexpr std::size_t WsGroupSize = 54;
constexpr std::size_t IndicatorActions = 334;
constexpr std::size_t IndicatorActionSize = 9;
constexpr std::size_t PowerOff = 361;

constexpr int BuiltInEffects = 15;
constexpr int CustomEffects = 8;
constexpr int Indicators3 = 3;
constexpr int WsGroupCount = 4;
}  // namespace light

template <std::size_t N>
using Bytes = std::array<std::uint8_t, N>;

struct DeviceAreas {
    HwConfigImage hwConfig{};
    std::array<Bytes<kFnLayerSize>, kLayers> fnLayers{};
    std::array<Bytes<kTrigLayerSize>, kLayers> trigLayers{};
    Bytes<kLayerStateSize> layerState{};
    std::array<Bytes<kMacroSize>, kMacroGroups> macros{};
    Bytes<kLockKeySize> lockKeys{};
    Bytes<kLightingSize> lighting{};
    std::array<Bytes<kPictureSize>, kPictures> pictures{};
    Bytes<kBuzzerSize> buzzer{};

    bool operator==(const DeviceAreas&) const = default;
};

// The factory configuration of a keyboard with the given description.
void SetFactoryDefaults(DeviceAreas& areas);

}  // namespace kbdsim

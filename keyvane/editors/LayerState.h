#pragma once
// Which function layers are on, which one has the top priority and which
// trigger layer is active: the 10 bytes the keyboard sends and takes as one
// block (code 21). No file holds them.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kLayerStateSize = 10;
using LayerState = std::array<std::uint8_t, kLayerStateSize>;

namespace layer_state {

inline constexpr int kLayers = 8;                // function layers and trigger layers alike
inline constexpr std::size_t kTopLayer = 0;      // top-priority function layer, 0..7
inline constexpr std::size_t kLayerOn = 1;       // 1 + L: function layer L on (1) or off (0)
inline constexpr std::size_t kTriggerLayer = 9;  // active trigger layer, 0..7

constexpr std::size_t LayerOn(int layer) {
    return kLayerOn + static_cast<std::size_t>(layer);
}

static_assert(LayerOn(kLayers) == kTriggerLayer);
static_assert(kTriggerLayer + 1 == kLayerStateSize);

}  // namespace layer_state

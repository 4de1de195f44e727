#pragma once
// A function layer as the keyboard stores it and as *.FLCfg files hold it:
// two key functions for each of the 176 key numbers, whether or not the
// keyboard has such a key. Slot A is drawn in the lower half of a key icon,
// slot B in the upper half.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kFunctionLayers = 8;
constexpr std::size_t kFunctionLayerSize = 1408;
constexpr int kFunctionLayerKeys = 176;

using FunctionLayerArea = std::array<std::uint8_t, kFunctionLayerSize>;

// Offsets of the four bytes of a key's slot; key 0..175.
constexpr std::size_t SlotAOffset(int key) {
    return 4 * static_cast<std::size_t>(key);
}
constexpr std::size_t SlotBOffset(int key) {
    return 704 + 4 * static_cast<std::size_t>(key);
}

static_assert(SlotBOffset(kFunctionLayerKeys - 1) + 4 == kFunctionLayerSize);

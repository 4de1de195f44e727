#pragma once
// One macro group as the keyboard sends and takes it (codes 25 and 26) and
// as a *.MCfg file holds it: 512 steps of one four-byte key function each,
// step s at 4s. The keyboard keeps 100 groups.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kMacroGroupCount = 100;
inline constexpr int kMacroSteps = 512;
inline constexpr std::size_t kMacroStepSize = 4;
inline constexpr std::size_t kMacroGroupSize = kMacroSteps * kMacroStepSize;  // 2048
using MacroGroup = std::array<std::uint8_t, kMacroGroupSize>;

constexpr std::size_t MacroStepOffset(int step) {
    return kMacroStepSize * static_cast<std::size_t>(step);
}

#pragma once
// What the simulated keyboard is: its versions, its music-mode settings, its
// hardware and the mode it powers up in.

#include <cstdint>

#include "HwDescription.h"

namespace kbdsim {

struct Versions {
    std::uint8_t hardware = 1;
    std::uint8_t firmware = 4;
    std::uint8_t bootLoader = 1;
};

struct MusicSettings {
    std::uint8_t version = 0x01;
    std::uint8_t bands = 22;  // one band per matrix column
    std::uint8_t scale = 20;  // band byte = scale x gain x ln(magnitude + 1) on the host
    std::uint8_t mode = 0;    // report mode
};

enum class Mode : std::uint8_t { Keyboard, BootLoader };

struct ModelConfig {
    Versions versions;
    MusicSettings music;
    HwConfigImage hwConfig = BuildHwConfigImage(HwVariant{});
    Mode startMode = Mode::Keyboard;
};

}  // namespace kbdsim

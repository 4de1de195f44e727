#pragma once
// Whether the keyboard's firmware and boot loader fit this program: 0 when
// they do; bit 0 an unknown hardware version, bit 1 a boot-loader version and
// bit 2 a firmware version other than the hardware's own. Versions are whole
// bytes: firmware byte 0x14 is not 4.

#include <cstdint>

inline std::uint8_t CompatibilityFlags(std::uint8_t hardware, std::uint8_t firmware,
                                       std::uint8_t bootLoader) {
    struct Fitting {
        std::uint8_t Hardware, Firmware, BootLoader;
    };
    constexpr Fitting kFitting[] = {{1, 4, 1}, {2, 3, 2}};
    for (const Fitting& fit : kFitting) {
        if (hardware == fit.Hardware) {
            return static_cast<std::uint8_t>((firmware != fit.Firmware ? 0x04 : 0) |
                                             (bootLoader != fit.BootLoader ? 0x02 : 0));
        }
    }
    return 0x01;
}

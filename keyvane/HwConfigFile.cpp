#include "HwConfigFile.h"

#include <cstring>
#include <fstream>

int HwConfigFileText(HwConfigFileCheck check) {
    switch (check) {
        case HwConfigFileCheck::CannotOpen:
            return 334;
        case HwConfigFileCheck::NotHwConfig:
            return 335;
        case HwConfigFileCheck::TooShort:
            return 336;
        case HwConfigFileCheck::Ok:
            break;
    }
    return 0;
}

HwConfigFileCheck ReadHwConfigFile(const std::string& path,
                                   std::array<std::uint8_t, kHwConfigSize>& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return HwConfigFileCheck::CannotOpen;
    }
    char magic[2] = {};
    in.read(magic, 2);
    if (in.gcount() != 2 || static_cast<std::uint8_t>(magic[0]) != 0x04 ||
        static_cast<std::uint8_t>(magic[1]) != 0x86) {
        return HwConfigFileCheck::NotHwConfig;
    }
    char read[kHwConfigSize];
    in.read(read, kHwConfigSize);
    if (static_cast<std::uint32_t>(in.gcount()) != kHwConfigSize) {
        return HwConfigFileCheck::TooShort;
    }
    std::memcpy(image.data(), read, kHwConfigSize);
    return HwConfigFileCheck::Ok;
}

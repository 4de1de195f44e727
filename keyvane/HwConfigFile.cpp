#include "HwConfigFile.h"

#include <unistd.h>

#include <cstring>

#include "RegularFile.h"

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

HwConfigFileCheck ReadHwConfigFile(const std::string& path, std::uint8_t (&image)[kHwConfigSize]) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        return HwConfigFileCheck::CannotOpen;
    }
    std::uint8_t file[2 + kHwConfigSize];
    const std::size_t got = ReadUpTo(fd, file, sizeof file);
    ::close(fd);
    if (got < 2 || file[0] != 0x04 || file[1] != 0x86) {
        return HwConfigFileCheck::NotHwConfig;
    }
    if (got != sizeof file) {
        return HwConfigFileCheck::TooShort;
    }
    std::memcpy(image, file + 2, kHwConfigSize);
    return HwConfigFileCheck::Ok;
}

/*
 * Maps the shared area-file reader's results onto the hardware-description checks and their text
 * ids, so a failed *.PhyCfg read is reported with the system tab's own texts.
 */
#include "HwConfigFile.h"

#include "AreaFiles.h"

// The reader fills `image` by this kind's size, so the two sizes must agree or the build stops.
static_assert(kHwConfigFile.Size == kHwConfigSize);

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
    switch (ReadAreaFile(path, kHwConfigFile, image.data())) {
        case AreaFileResult::Ok:
            return HwConfigFileCheck::Ok;
        case AreaFileResult::WrongMagic:
            return HwConfigFileCheck::NotHwConfig;
        case AreaFileResult::TooShort:
            return HwConfigFileCheck::TooShort;
        // A failure to create belongs to writing; here it is reported like an open failure, as
        // text 334.
        case AreaFileResult::CannotOpen:
        case AreaFileResult::CannotCreate:
            break;
    }
    return HwConfigFileCheck::CannotOpen;
}

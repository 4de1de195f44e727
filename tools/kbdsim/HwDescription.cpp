/*
 * Produces the 2416-byte hardware description in one of two ways. It is either built from a chosen
 * variant, by filling the switch-LED kind, buzzer flag, matrix size and one 14-byte entry per
 * layout key, or read from a PhyCfg file after its two magic bytes. SwitchLedsOf reads back the
 * switch-LED kind, inverting the encoding BuildHwConfigImage writes.
 */
#include "HwDescription.h"

#include <fstream>

#include "Frame.h"
#include "KeyboardLayout.h"

namespace kbdsim {

HwConfigImage BuildHwConfigImage(const HwVariant& variant) {
    // Every byte not set below stays zero, including table entries of matrix positions that have
    // no key.
    HwConfigImage image{};
    // The keyboard scans its matrix one column line at a time; each line is
    // one scan entry that a key function can switch off.
    image[hw::ScanEntryCount] = kMatrixColumns;
    switch (variant.leds) {
        case SwitchLeds::Rgb:
            image[hw::SwitchLedType] = 0;
            break;
        case SwitchLeds::SingleColour:
            image[hw::SwitchLedType] = 1;
            break;
        case SwitchLeds::SingleColour8Bit:
            image[hw::SwitchLedType] = 1;
            image[hw::LedDepth] = 0x20;
            break;
        case SwitchLeds::None:
            image[hw::SwitchLedType] = 2;
            break;
    }
    image[hw::Buzzer] = variant.buzzer ? 1 : 0;
    image[hw::Columns] = kMatrixColumns;
    image[hw::Rows] = kMatrixRows;
    for (const LayoutKey& key : FullSizeLayout(variant.extraKeys)) {
        std::uint8_t* e = &image[hw::EntryOffset(key.column, key.row)];
        // The LED is addressed by its driver line (the matrix row) and its
        // channel on that line (the matrix column).
        e[0] = key.row;
        e[1] = static_cast<std::uint8_t>(0x80 | key.column);
        PutU16(e + 2, key.left);
        PutU16(e + 4, key.top);
        // Width and height share one uint16, width in bits 0-8 and height from bit 9: Space, 321
        // wide and 48 high, becomes 321 | 48 << 9 = 24897.
        PutU16(e + 6, static_cast<std::uint32_t>(key.width) |
                          (static_cast<std::uint32_t>(key.height) << 9));
        e[8] = key.keyNumber;
        // Labels longer than five characters are cut; shorter ones leave the remaining label bytes
        // zero.
        for (std::size_t i = 0; i < 5 && key.label[i] != '\0'; ++i) {
            e[9 + i] = static_cast<std::uint8_t>(key.label[i]);
        }
        // Key numbers reach at most 5 * 22 + 21 = 131, inside the 176-byte attribute table.
        image[hw::KeyAttributes + key.keyNumber] = key.attribute;
    }
    return image;
}

bool LoadPhyCfg(const std::string& path, HwConfigImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::uint8_t magic[2] = {};
    in.read(reinterpret_cast<char*>(magic), 2);
    // The magic is little-endian 0x8604, so the file starts with byte 0x04 and then 0x86.
    if (in.gcount() != 2 || magic[0] != 0x04 || magic[1] != 0x86) {
        error = path + ": not a hardware description (magic 0x8604 missing)";
        return false;
    }
    HwConfigImage read{};
    in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()));
    if (in.gcount() != static_cast<std::streamsize>(read.size())) {
        error = path + ": shorter than a hardware description";
        return false;
    }
    // The caller's image is replaced only after a full read, so a failed load leaves it unchanged;
    // bytes past the description are ignored.
    image = read;
    return true;
}

SwitchLeds SwitchLedsOf(const HwConfigImage& image) {
    // The 8-bit depth is checked first because that kind also carries type 1, the single-colour
    // value.
    if ((image[hw::LedDepth] >> 4) == 2) {
        return SwitchLeds::SingleColour8Bit;
    }
    // Only bits 0-1 count, and 3 falls back to RGB like 0.
    switch (image[hw::SwitchLedType] & 3) {
        case 1:
            return SwitchLeds::SingleColour;
        case 2:
            return SwitchLeds::None;
        default:
            return SwitchLeds::Rgb;
    }
}

}  // namespace kbdsim

#pragma once
// Where the keyboard's 2416-byte hardware description keeps what the program
// reads. It arrives in two replies (bytes 0 to 431, then 432 to 2415).

#include <cstdint>

constexpr std::uint32_t kHwConfigSize = 2416;
constexpr std::uint32_t kHwConfigPart1Size = 432;
constexpr std::uint32_t kHwConfigPart2Size = kHwConfigSize - kHwConfigPart1Size;  // 1984

constexpr int kKeyAttributeOffset = 244;   // KeyAttributeTable: one byte per KeyNumber
constexpr int kKeyCount = 176;             // KeyNumber 0 to 175
constexpr int kKeyScanCountOffset = 421;   // entries of the picker's key-scan list
constexpr int kSwitchLedTypeOffset = 486;  // bits 0 and 1
constexpr int kBuzzerOffset = 487;         // bit 0: a buzzer is fitted
constexpr int kLedLevelOffset = 492;       // high four bits 2: single colour, 8-bit level
constexpr int kMatrixColumnsOffset = 564;  // at most 22
constexpr int kMatrixRowsOffset = 565;     // at most 6
constexpr int kKeyTableOffset = 566;       // KeyTableEntry [22 columns][6 rows]
constexpr int kKeyTableEntrySize = 14;

// Special keys in the KeyAttributeTable.
constexpr std::uint8_t kKeyAttributeNoLed = 0xB0;
constexpr std::uint8_t kKeyAttributeFn = 0xB1;
constexpr std::uint8_t kKeyAttributeLighting = 0xB2;

#pragma once
// The lock-key table as the keyboard sends and takes it (codes 27 and 28) and
// as a *.KCfg file holds it: 64 groups of eight keys, key k of group g a
// uint16 little-endian at 16g + 2k. A key with bit 15 set holds a consumer
// usage in bits 0-14; otherwise a keyboard usage in bits 0-7. 0 is no key.

#include <array>
#include <cstddef>
#include <cstdint>

#include "KeyFunction.h"

inline constexpr int kLockKeyGroups = 64;
inline constexpr int kLockKeysPerGroup = 8;
inline constexpr std::size_t kLockKeyGroupSize = 2 * kLockKeysPerGroup;               // 16
inline constexpr std::size_t kLockKeyTableSize = kLockKeyGroups * kLockKeyGroupSize;  // 1024
inline constexpr std::uint16_t kLockKeyConsumer = 0x8000;
using LockKeyTable = std::array<std::uint8_t, kLockKeyTableSize>;

constexpr std::size_t LockKeyOffset(int group, int key) {
    return kLockKeyGroupSize * static_cast<std::size_t>(group) + 2 * static_cast<std::size_t>(key);
}

inline std::uint16_t GetLockKey(const LockKeyTable& table, int group, int key) {
    const std::size_t at = LockKeyOffset(group, key);
    return static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
}

inline void PutLockKey(LockKeyTable& table, int group, int key, std::uint16_t value) {
    const std::size_t at = LockKeyOffset(group, key);
    table[at] = static_cast<std::uint8_t>(value);
    table[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The value a picked keyboard or media key is kept as; false for any other
// kind of key function, which a lock key cannot hold.
inline bool LockKeyValue(const KeyFunction& picked, std::uint16_t& value) {
    switch (picked.type) {
        case KF_KEY:
            value = picked.b1;
            return true;
        case KF_MEDIA_KEY:
            value = static_cast<std::uint16_t>(picked.w23() | kLockKeyConsumer);
            return true;
        default:
            return false;
    }
}

// The key function a stored value shows as; false (an empty text) for an
// empty key and for usages below the first named one of their kind.
inline bool LockKeyFunction(std::uint16_t value, KeyFunction& shown) {
    if ((value & kLockKeyConsumer) != 0) {
        const auto usage = static_cast<std::uint16_t>(value & 0x7FFF);
        shown = {KF_MEDIA_KEY, 0, static_cast<std::uint8_t>(usage),
                 static_cast<std::uint8_t>(usage >> 8)};
        return usage >= 0xB0;
    }
    const auto usage = static_cast<std::uint8_t>(value);
    shown = {KF_KEY, usage, 0, 0};
    return usage >= 4;
}

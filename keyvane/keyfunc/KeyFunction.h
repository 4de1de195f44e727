#pragma once
// The 4-byte unit of every key assignment, trigger, macro step and indicator
// action. The keyboard reads these bytes as they are, so the layout is fixed:
// a type byte and three parameter bytes, wider values little-endian.

#include <cstdint>

// Type byte of a key function. Any value above KF_BKL_OFF is unknown and shows
// as an empty label and an empty description.
enum KeyFunctionType : std::uint8_t {
    KF_NONE = 0,                // empty slot
    KF_DISABLE_KEY = 1,         // the key does nothing
    KF_KEY = 2,                 // b1 keyboard usage
    KF_MEDIA_KEY = 3,           // w23 consumer usage
    KF_FN_LAYER_SWITCH = 4,     // b1 function layer, b2 on/off
    KF_FN_LAYER_TOP = 5,        // b1 function layer
    KF_TRIG_LAYER_SELECT = 6,   // b1 trigger layer
    KF_FN_KEY_MASTER = 7,       // b1 on/off
    KF_FN_KEY_SWITCH = 8,       // b1 Fn key, b2 on/off
    KF_COMBO_MASTER = 9,        // b1 on/off
    KF_COMBO_SWITCH = 10,       // b1 combination group, b2 on/off
    KF_REPEAT_MASTER = 11,      // b1 on/off
    KF_REPEAT_SWITCH = 12,      // b1 repeat-click key, b2 on/off
    KF_TWO_IN_ONE_MASTER = 13,  // b1 on/off
    KF_TWO_IN_ONE_SWITCH = 14,  // b1 two-in-one key, b2 on/off
    KF_HOLD_MASTER = 15,        // b1 on/off
    KF_HOLD_SWITCH = 16,        // b1 press-and-hold key, b2 on/off
    KF_KEY_SCAN_SWITCH = 17,    // b1 scan entry, b2 on/off
    KF_LOCK_GROUP = 18,         // w12 lock-key group
    KF_MACRO_RUN = 19,          // b1 macro group, w23 first step
    KF_MACRO_JUMP = 20,         // w23 step of the same group
    KF_MACRO_GROUP_JUMP = 21,   // b1 macro group, w23 step
    KF_DELAY = 22,              // d123 milliseconds
    KF_KEY_PRESS = 23,          // b1 keyboard usage
    KF_KEY_RELEASE = 24,        // b1 keyboard usage
    KF_MEDIA_PRESS = 25,        // w12 consumer usage
    KF_MEDIA_RELEASE = 26,      // w12 consumer usage
    KF_MACRO_STOP = 27,
    KF_BKL_PREV_EFFECT = 28,
    KF_BKL_NEXT_EFFECT = 29,
    KF_BKL_SET_EFFECT = 30,  // b1 effect number
    KF_BKL_FASTER = 31,
    KF_BKL_SLOWER = 32,
    KF_BKL_SET_SPEED = 33,  // w23 speed
    KF_BKL_DIMMER = 34,
    KF_BKL_BRIGHTER = 35,
    KF_WS_SWITCH = 36,       // b1 WS2812 group, b2 on/off
    KF_WS_PREV_EFFECT = 37,  // b1 WS2812 group
    KF_WS_NEXT_EFFECT = 38,  // b1 WS2812 group
    KF_WS_SET_EFFECT = 39,   // b1 WS2812 group, b2 effect
    KF_CAPS_COMPAT = 40,     // b2 on/off
    KF_SCROLL_COMPAT = 41,   // b2 on/off
    KF_NUM_COMPAT = 42,      // b2 on/off
    KF_CAPS_ACTION = 43,     // b2 on/off
    KF_SCROLL_ACTION = 44,   // b2 on/off
    KF_NUM_ACTION = 45,      // b2 on/off
    KF_BKL_TOGGLE = 46,
    KF_BKL_ON = 47,
    KF_BKL_OFF = 48,
};

inline constexpr int KeyFunctionTypeCount = KF_BKL_OFF + 1;

// Plain bytes, so that configuration areas can hold arrays of them and send
// them as they are. An on/off parameter counts as on when it is non-zero.
struct KeyFunction {
    std::uint8_t type = KF_NONE;
    std::uint8_t b1 = 0;
    std::uint8_t b2 = 0;
    std::uint8_t b3 = 0;

    constexpr std::uint16_t w12() const { return static_cast<std::uint16_t>(b1 | b2 << 8); }
    constexpr std::uint16_t w23() const { return static_cast<std::uint16_t>(b2 | b3 << 8); }
    constexpr std::uint32_t d123() const {
        return static_cast<std::uint32_t>(b1) | static_cast<std::uint32_t>(b2) << 8 |
               static_cast<std::uint32_t>(b3) << 16;
    }

    friend constexpr bool operator==(const KeyFunction&, const KeyFunction&) = default;
};

static_assert(sizeof(KeyFunction) == 4 && alignof(KeyFunction) == 1,
              "a key function is stored and sent as exactly four bytes");

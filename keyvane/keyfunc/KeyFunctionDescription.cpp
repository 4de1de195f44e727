/*
 * Builds the wording of a key function by switching on its type byte. It picks language text ids
 * through the TextLookup and appends the function's parameters: numbers as decimal, keyboard and
 * consumer usages as their ini-file names followed by a hex code. Switch types choose between an
 * on and an off text by their on/off byte. The context only affects the empty-slot and
 * disabled-key cases, and an unknown type gives an empty string.
 */
#include "KeyFunctionDescription.h"

#include <cstdint>
#include <cstdio>

namespace keyfunc {

namespace {

std::string Dec(unsigned value) {
    return std::to_string(value);
}

// The width comes from digits and the hex digits are lowercase: Hex(0x04, 2) gives "0x04", and
// Hex(0xE9, 4) gives "0x00e9".
std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*x", digits, value);
    return buffer;
}

// "name](0x04)": the text before it ends in the opening bracket.
std::string KeyboardUsage(const UsageNames& names, std::uint8_t usage) {
    return names.KeyboardKeyName(usage) + "](" + Hex(usage, 2) + ")";
}

// Consumer usages are 16-bit, so they are printed with four hex digits: usage 0xE9 ends in
// "](0x00e9)".
std::string ConsumerUsage(const UsageNames& names, std::uint16_t usage) {
    return names.ConsumerKeyName(usage) + "](" + Hex(usage, 4) + ")";
}

}  // namespace

std::string KeyFunctionDescription(const KeyFunction& f, int context, const UsageNames& names,
                                   const TextLookup& text) {
    // Text id chosen by an on/off byte.
    auto onOff = [&](std::uint8_t flag, int on, int off) { return text(flag != 0 ? on : off); };
    // Only the low byte is compared, so a context of 256 counts as the key-icon context, just like
    // 0.
    const bool onKeyIcon = static_cast<std::uint8_t>(context) == 0;

    switch (f.type) {
        case KF_NONE:
            // An empty slot or a disabled key gets text only on a key icon; the lists and the grid
            // show nothing for it.
            return onKeyIcon ? text(230) : "";
        case KF_DISABLE_KEY:
            return onKeyIcon ? text(231) : "";
        case KF_KEY:
            return text(232) + KeyboardUsage(names, f.b1);
        case KF_MEDIA_KEY:
            return text(233) + ConsumerUsage(names, f.w23());
        case KF_FN_LAYER_SWITCH:
            // Example: b2 = 1 and b1 = 3 give text(234) followed by "3"; with b2 = 0 it is
            // text(235) followed by "3".
            return onOff(f.b2, 234, 235) + Dec(f.b1);
        case KF_FN_LAYER_TOP:
            return text(236) + Dec(f.b1) + text(237);
        case KF_TRIG_LAYER_SELECT:
            return text(238) + Dec(f.b1);
        case KF_FN_KEY_MASTER:
            return onOff(f.b1, 239, 240);
        case KF_FN_KEY_SWITCH:
            return onOff(f.b2, 241, 242) + Dec(f.b1) + text(243);
        case KF_COMBO_MASTER:
            return onOff(f.b1, 244, 245);
        case KF_COMBO_SWITCH:
            return onOff(f.b2, 246, 247) + Dec(f.b1) + text(248);
        case KF_REPEAT_MASTER:
            return onOff(f.b1, 249, 250);
        case KF_REPEAT_SWITCH:
            return onOff(f.b2, 251, 252) + Dec(f.b1) + text(253);
        case KF_TWO_IN_ONE_MASTER:
            return onOff(f.b1, 254, 255);
        case KF_TWO_IN_ONE_SWITCH:
            return onOff(f.b2, 256, 257) + Dec(f.b1) + text(258);
        case KF_HOLD_MASTER:
            return onOff(f.b1, 259, 260);
        case KF_HOLD_SWITCH:
            return onOff(f.b2, 261, 262) + Dec(f.b1) + text(263);
        case KF_KEY_SCAN_SWITCH:
            return onOff(f.b2, 264, 265) + Dec(f.b1) + text(266);
        case KF_LOCK_GROUP:
            // The group number is little-endian across b1 and b2: b1 = 0x34 and b2 = 0x12 show
            // 4660.
            return text(267) + Dec(f.w12()) + text(268);
        case KF_MACRO_RUN:
            return text(269) + Dec(f.b1) + text(270) + Dec(f.w23()) + text(271);
        case KF_MACRO_JUMP:
            return text(272) + Dec(f.w23()) + text(273);
        case KF_MACRO_GROUP_JUMP:
            return text(274) + Dec(f.b1) + text(275) + Dec(f.w23()) + text(276);
        case KF_DELAY:
            // The delay is 24-bit: b1 = 0xE8, b2 = 0x03, b3 = 0 show 1000.
            return text(277) + Dec(f.d123()) + text(278);
        case KF_KEY_PRESS:
            return text(279) + KeyboardUsage(names, f.b1);
        case KF_KEY_RELEASE:
            return text(280) + KeyboardUsage(names, f.b1);
        // Macro steps carry their consumer usage in bytes 1 and 2, unlike KF_MEDIA_KEY.
        case KF_MEDIA_PRESS:
            return text(281) + ConsumerUsage(names, f.w12());
        case KF_MEDIA_RELEASE:
            return text(282) + ConsumerUsage(names, f.w12());
        case KF_MACRO_STOP:
            return text(283);
        case KF_BKL_PREV_EFFECT:
            return text(284);
        case KF_BKL_NEXT_EFFECT:
            return text(285);
        case KF_BKL_SET_EFFECT:
            return text(286) + Dec(f.b1);
        case KF_BKL_FASTER:
            return text(287);
        case KF_BKL_SLOWER:
            return text(288);
        case KF_BKL_SET_SPEED:
            return text(289) + Dec(f.w23());
        case KF_BKL_DIMMER:
            return text(290);
        case KF_BKL_BRIGHTER:
            return text(291);
        case KF_WS_SWITCH:
            return onOff(f.b2, 292, 293) + Dec(f.b1) + text(294);
        case KF_WS_PREV_EFFECT:
            return text(295) + Dec(f.b1) + text(296);
        case KF_WS_NEXT_EFFECT:
            return text(297) + Dec(f.b1) + text(298);
        case KF_WS_SET_EFFECT:
            // The group number (b1) and the effect number (b2) are each placed after their own
            // text id.
            return text(299) + Dec(f.b1) + text(300) + Dec(f.b2);
        case KF_CAPS_COMPAT:
            return onOff(f.b2, 301, 302);
        case KF_SCROLL_COMPAT:
            return onOff(f.b2, 303, 304);
        case KF_NUM_COMPAT:
            return onOff(f.b2, 305, 306);
        case KF_CAPS_ACTION:
            return onOff(f.b2, 307, 308);
        case KF_SCROLL_ACTION:
            return onOff(f.b2, 309, 310);
        case KF_NUM_ACTION:
            return onOff(f.b2, 311, 312);
        case KF_BKL_TOGGLE:
            return text(313);
        case KF_BKL_ON:
            // The on and off cases use ids 627 and 628, outside the 230 to 313 run that the other
            // types take.
            return text(627);
        case KF_BKL_OFF:
            return text(628);
        // Type bytes above KF_BKL_OFF end here.
        default:
            return "";
    }
}

}  // namespace keyfunc

#include "DeviceAreas.h"

#include <algorithm>
#include <cmath>

#include "Frame.h"
#include "KeyboardLayout.h"

namespace kbdsim {
namespace {

// Key function types the defaults use.
constexpr std::uint8_t KF_KEY = 2;
constexpr std::uint8_t KF_MEDIA_KEY = 3;
constexpr std::uint8_t KF_FN_LAYER_SWITCH = 4;
constexpr std::uint8_t KF_FN_LAYER_TOP = 5;
constexpr std::uint8_t KF_LOCK_GROUP = 18;
constexpr std::uint8_t KF_DELAY = 22;
constexpr std::uint8_t KF_KEY_PRESS = 23;
constexpr std::uint8_t KF_KEY_RELEASE = 24;
constexpr std::uint8_t KF_MACRO_STOP = 27;
constexpr std::uint8_t KF_BKL_PREV_EFFECT = 28;
constexpr std::uint8_t KF_BKL_NEXT_EFFECT = 29;
constexpr std::uint8_t KF_BKL_DIMMER = 34;
constexpr std::uint8_t KF_BKL_BRIGHTER = 35;

using KeyFunction = std::array<std::uint8_t, 4>;

KeyFunction Key(std::uint8_t usage) {
    return {KF_KEY, usage, 0, 0};
}
KeyFunction MediaKey(std::uint16_t usage) {
    return {KF_MEDIA_KEY, 0, static_cast<std::uint8_t>(usage),
            static_cast<std::uint8_t>(usage >> 8)};
}

void SetBothSlots(Bytes<kFnLayerSize>& layer, int keyNumber, const KeyFunction& f) {
    std::copy(f.begin(), f.end(), layer.begin() + 4 * keyNumber);
    std::copy(f.begin(), f.end(), layer.begin() + 704 + 4 * keyNumber);
}

const LayoutKey* FindKey(const std::vector<LayoutKey>& keys, KeyRole role, std::uint16_t usage) {
    for (const LayoutKey& k : keys) {
        if (k.role == role && k.usage == usage) {
            return &k;
        }
    }
    return nullptr;
}

// Layer 0 types what the keycaps say; layer 1 (held by Fn) puts media keys on
// F5..F12, the back light on the arrows and the Windows-key lock on Win.
void DefaultFunctionLayers(DeviceAreas& a, const std::vector<LayoutKey>& keys) {
    for (const LayoutKey& k : keys) {
        switch (k.role) {
            case KeyRole::Usage:
                SetBothSlots(a.fnLayers[0], k.keyNumber, Key(static_cast<std::uint8_t>(k.usage)));
                break;
            case KeyRole::Consumer:
                SetBothSlots(a.fnLayers[0], k.keyNumber, MediaKey(k.usage));
                break;
            case KeyRole::Fn:
                SetBothSlots(a.fnLayers[0], k.keyNumber, {KF_FN_LAYER_SWITCH, 1, 1, 0});
                break;
            case KeyRole::Light:
                SetBothSlots(a.fnLayers[0], k.keyNumber, {KF_BKL_NEXT_EFFECT, 0, 0, 0});
                break;
        }
    }
    struct FnKey {
        std::uint8_t usage;
        KeyFunction function;
    };
    const FnKey fnKeys[] = {
        {0x3E, MediaKey(0xE2)},   // F5 mute
        {0x3F, MediaKey(0xEA)},   // F6 volume down
        {0x40, MediaKey(0xE9)},   // F7 volume up
        {0x41, MediaKey(0xB6)},   // F8 previous track
        {0x42, MediaKey(0xCD)},   // F9 play / pause
        {0x43, MediaKey(0xB5)},   // F10 next track
        {0x44, MediaKey(0xB7)},   // F11 stop
        {0x45, MediaKey(0x192)},  // F12 calculator
        {0x52, {KF_BKL_BRIGHTER, 0, 0, 0}},
        {0x51, {KF_BKL_DIMMER, 0, 0, 0}},
        {0x50, {KF_BKL_PREV_EFFECT, 0, 0, 0}},
        {0x4F, {KF_BKL_NEXT_EFFECT, 0, 0, 0}},
        {0xE3, {KF_LOCK_GROUP, 0, 0, 0}},
    };
    for (const FnKey& f : fnKeys) {
        if (const LayoutKey* k = FindKey(keys, KeyRole::Usage, f.usage)) {
            SetBothSlots(a.fnLayers[1], k->keyNumber, f.function);
        }
    }
}

void DefaultTriggerLayers(DeviceAreas& a, const std::vector<LayoutKey>& keys) {
    // One Fn-key record: Fn gives function layer 1 the top priority while held.
    for (const LayoutKey& k : keys) {
        if (k.role == KeyRole::Fn) {
            std::uint8_t* r = a.trigLayers[0].data();
            r[0] = k.keyNumber;
            r[1] = 1;
            r[2] = KF_FN_LAYER_TOP;
            r[3] = 1;
        }
    }
}

void DefaultMacros(DeviceAreas& a) {
    // Group 0 types "Hi" with a short pause.
    const KeyFunction steps[] = {
        {KF_KEY_PRESS, 0xE1, 0, 0},   {KF_KEY_PRESS, 0x0B, 0, 0}, {KF_KEY_RELEASE, 0x0B, 0, 0},
        {KF_KEY_RELEASE, 0xE1, 0, 0}, {KF_DELAY, 20, 0, 0},       {KF_KEY_PRESS, 0x0C, 0, 0},
        {KF_KEY_RELEASE, 0x0C, 0, 0}, {KF_MACRO_STOP, 0, 0, 0},
    };
    std::size_t at = 0;
    for (const KeyFunction& s : steps) {
        std::copy(s.begin(), s.end(), a.macros[0].begin() + static_cast<std::ptrdiff_t>(at));
        at += 4;
    }
}

// Picture p: a rainbow across the columns, turned by p steps.
void DefaultPictures(DeviceAreas& a) {
    for (int p = 0; p < kPictures; ++p) {
        for (int c = 0; c < kMatrixColumns; ++c) {
            const double hue = std::fmod(c * 360.0 / kMatrixColumns + p * 36.0, 360.0) / 60.0;
            const double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
            double rgb[3] = {0, 0, 0};
            const int sector = static_cast<int>(hue);
            const int order[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
            rgb[order[sector][0]] = 1;
            rgb[order[sector][1]] = x;
            for (int r = 0; r < kMatrixRows; ++r) {
                std::uint8_t* cell = &a.pictures[static_cast<std::size_t>(p)][18 * c + 3 * r];
                for (int i = 0; i < 3; ++i) {
                    cell[i] = static_cast<std::uint8_t>(rgb[i] * 255);
                }
            }
        }
    }
}

void DefaultLighting(DeviceAreas& a, const std::vector<LayoutKey>& keys) {
    auto& l = a.lighting;
    l[light::EffectCount] = light::BuiltInEffects;
    l[light::CurrentEffect] = 0;
    const bool eightBit = SwitchLedsOf(a.hwConfig) == SwitchLeds::SingleColour8Bit;
    const std::uint8_t full = eightBit ? 255 : 63;
    l[light::Colour] = full;
    l[light::Colour + 1] = full;
    l[light::Colour + 2] = full;
    for (int e = 0; e < light::BuiltInEffects; ++e) {
        PutU16(&l[light::Speeds + 2 * static_cast<std::size_t>(e)], 15);
        l[light::Params + static_cast<std::size_t>(e)] = 1;
    }
    // CAPS, SCROLL and NUM light their own keys white, green and blue; a board
    // without switch LEDs shows them on the last three WS2812 LEDs.
    const bool noSwitchLeds = SwitchLedsOf(a.hwConfig) == SwitchLeds::None;
    const std::uint8_t lockUsages[3] = {0x39, 0x47, 0x53};
    const std::uint8_t colours[3][3] = {{255, 255, 255}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        std::uint8_t* r =
            &l[light::Indicators + light::IndicatorSize * static_cast<std::size_t>(i)];
        r[0] = static_cast<std::uint8_t>(1 | (noSwitchLeds ? 0x02 : 0) | (3 << 4));
        std::copy_n(colours[i], 3, r + 1);
        r[4] = static_cast<std::uint8_t>(29 + i);
        if (const LayoutKey* k = FindKey(keys, KeyRole::Usage, lockUsages[i])) {
            const std::uint8_t* e = &a.hwConfig[hw::EntryOffset(k->column, k->row)];
            r[5] = e[0];
            r[6] = e[1] & 0x7F;
            r[7] = k->column;
            r[8] = k->row;
        }
    }
    for (int g = 0; g < light::CustomEffects; ++g) {
        std::uint8_t* r =
            &l[light::CustomGroups + light::CustomGroupSize * static_cast<std::size_t>(g)];
        r[0] = static_cast<std::uint8_t>(g % 5);
        PutU16(r + 1, static_cast<std::uint32_t>(g));
        PutU16(r + 3, 15);
    }
    // Two strips of eight WS2812 LEDs; the first runs a colourful light.
    const std::uint8_t wsColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int g = 0; g < light::WsGroupCount; ++g) {
        std::uint8_t* r = &l[light::WsGroups + light::WsGroupSize * static_cast<std::size_t>(g)];
        PutU16(r, 15);
        r[4] = 60;
        std::fill_n(r + 10, 32, 0xFF);
        for (int k = 0; k < 4; ++k) {
            std::copy_n(wsColours[k], 3, r + 42 + 3 * k);
        }
        if (g < 2) {
            r[2] = g == 0 ? 1 : 0;
            r[3] = g == 0 ? 0 : 2;
            r[6] = 8;
            for (int i = 0; i < 8; ++i) {
                r[10 + i] = static_cast<std::uint8_t>(8 * g + i);
            }
        }
    }
    l[light::PowerOff] = 0;
}

}  // namespace

void SetFactoryDefaults(DeviceAreas& a) {
    const HwConfigImage hwConfig = a.hwConfig;
    a = DeviceAreas{};
    a.hwConfig = hwConfig;
    // The keymap follows the full layout by key number; a description loaded
    // from a file keeps whatever key numbers it has.
    const std::vector<LayoutKey> keys = FullSizeLayout(true);
    DefaultFunctionLayers(a, keys);
    DefaultTriggerLayers(a, keys);
    a.layerState[0] = 0;  // layer 0 has the top priority
    a.layerState[1] = 1;  // and is the only one on
    DefaultMacros(a);
    // Lock group 0 holds both Windows keys (the "game mode" lock).
    PutU16(&a.lockKeys[0], 0xE3);
    PutU16(&a.lockKeys[2], 0xE7);
    DefaultLighting(a, keys);
    DefaultPictures(a);
    PutU16(&a.buzzer[0], 1396);  // frequency, Hz
    PutU16(&a.buzzer[2], 10);    // volume
    PutU16(&a.buzzer[4], 50);    // sound time, ms
    a.buzzer[6] = 10;            // pause, ms
    a.buzzer[7] = 200;           // buffered key presses
}

}  // namespace kbdsim

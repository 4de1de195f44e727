/*
 * Lays out the US full-size board as a list of keys. Each row is given as key specs in
 * left-to-right order, and AddRow turns each spec into a matrix position, key number and pixel
 * rectangle on the picture. The optional top-row extras decide between 104 and 108 keys, and the
 * other rows are the same in both. A key's matrix column is its order within its row, not its
 * place on the board, so columns a row does not fill stay unused.
 */
#include "KeyboardLayout.h"

#include <cmath>
#include <initializer_list>

namespace kbdsim {
namespace {

// One key unit (the width of a letter key) in pixels, and the picture's
// margins that centre the 23 x 6.5 unit board in 1230 x 383.
constexpr double kUnit = 52.0;
constexpr double kLeftMargin = (kPictureWidth - 23 * kUnit) / 2;   // 17
constexpr double kTopMargin = (kPictureHeight - 6.5 * kUnit) / 2;  // 22.5
constexpr int kGap = 4;  // pixels between neighbouring keycaps

// Top of each row in units: the function row stands half a unit apart.
constexpr double kRowTop[kMatrixRows] = {0, 1.5, 2.5, 3.5, 4.5, 5.5};

// A key as the rows below list it. A braced KeySpec gives width before usage, while K takes usage
// before width.
struct KeySpec {
    const char* label;
    double x;  // units from the board's left edge
    double w = 1;
    std::uint16_t usage = 0;
    KeyRole role = KeyRole::Usage;
    double h = 1;
    std::uint8_t attribute = 0;
};

// A plain keyboard key with no attribute; only width and height have defaults.
KeySpec K(const char* label, double x, std::uint16_t usage, double w = 1, double h = 1) {
    return {label, x, w, usage, KeyRole::Usage, h, 0};
}
// Media keys are always one unit wide and carry the no-switch-LED attribute.
KeySpec Media(const char* label, double x, std::uint16_t consumer) {
    return {label, x, 1, consumer, KeyRole::Consumer, 1, kAttrNoSwitchLed};
}

void AddRow(std::vector<LayoutKey>& keys, int row, std::initializer_list<KeySpec> specs) {
    // Columns restart at 0 in every row, so the number of specs in a row is the number of columns
    // it uses; the longest rows have 21, within the 22 columns.
    std::uint8_t column = 0;
    for (const KeySpec& s : specs) {
        LayoutKey k{};
        k.label = s.label;
        k.column = column++;
        k.row = static_cast<std::uint8_t>(row);
        // Key numbers follow the matrix row by row, as the firmware scans it.
        k.keyNumber = static_cast<std::uint8_t>(row * kMatrixColumns + k.column);
        const double left = kLeftMargin + s.x * kUnit;
        const double top = kTopMargin + kRowTop[row] * kUnit;
        // The keycap is inset by half the gap on each side. Worked for Q in row 2: left 17 + 1.5 *
        // 52 = 95, plus 2 gives 97; top 22.5 + 2.5 * 52 = 152.5, plus 2 gives 154.5, which lround
        // rounds to 155.
        k.left = static_cast<std::uint16_t>(std::lround(left + kGap / 2.0));
        k.top = static_cast<std::uint16_t>(std::lround(top + kGap / 2.0));
        // A two-unit tall key such as the number-pad + gets 2 * 52 - 4 = 100 pixels and covers the
        // row below, which has no key at that place.
        k.width = static_cast<std::uint16_t>(std::lround(s.w * kUnit) - kGap);
        k.height = static_cast<std::uint16_t>(std::lround(s.h * kUnit) - kGap);
        k.role = s.role;
        k.usage = s.usage;
        k.attribute = s.attribute;
        keys.push_back(k);
    }
}

}  // namespace

std::vector<LayoutKey> FullSizeLayout(bool extraKeys) {
    std::vector<LayoutKey> keys;
    // 108 is the larger variant's key count, so the vector never grows.
    keys.reserve(108);
    // Numbers are USB HID keyboard usages; media keys carry consumer usages.
    if (extraKeys) {
        // The four extra keys end row 0, taking columns 16 to 19 after Pause; the light key is a
        // braced KeySpec with role Light, usage 0 and the light-key attribute.
        AddRow(keys, 0, {K("Esc", 0, 0x29),
                         K("F1", 2, 0x3A),
                         K("F2", 3, 0x3B),
                         K("F3", 4, 0x3C),
                         K("F4", 5, 0x3D),
                         K("F5", 6.5, 0x3E),
                         K("F6", 7.5, 0x3F),
                         K("F7", 8.5, 0x40),
                         K("F8", 9.5, 0x41),
                         K("F9", 11, 0x42),
                         K("F10", 12, 0x43),
                         K("F11", 13, 0x44),
                         K("F12", 14, 0x45),
                         K("PrtSc", 15.5, 0x46),
                         K("ScrLk", 16.5, 0x47),
                         K("Pause", 17.5, 0x48),
                         Media("Mute", 19, 0xE2),
                         Media("VolDn", 20, 0xEA),
                         Media("VolUp", 21, 0xE9),
                         KeySpec{"Light", 22, 1, 0, KeyRole::Light, 1, kAttrLightKey}});
    } else {
        // Without the extras, row 0 ends at Pause in column 15, and columns 16 to 21 of that row
        // have no key.
        AddRow(keys, 0,
               {K("Esc", 0, 0x29), K("F1", 2, 0x3A), K("F2", 3, 0x3B), K("F3", 4, 0x3C),
                K("F4", 5, 0x3D), K("F5", 6.5, 0x3E), K("F6", 7.5, 0x3F), K("F7", 8.5, 0x40),
                K("F8", 9.5, 0x41), K("F9", 11, 0x42), K("F10", 12, 0x43), K("F11", 13, 0x44),
                K("F12", 14, 0x45), K("PrtSc", 15.5, 0x46), K("ScrLk", 16.5, 0x47),
                K("Pause", 17.5, 0x48)});
    }
    AddRow(keys, 1, {K("`", 0, 0x35),       K("1", 1, 0x1E),        K("2", 2, 0x1F),
                     K("3", 3, 0x20),       K("4", 4, 0x21),        K("5", 5, 0x22),
                     K("6", 6, 0x23),       K("7", 7, 0x24),        K("8", 8, 0x25),
                     K("9", 9, 0x26),       K("0", 10, 0x27),       K("-", 11, 0x2D),
                     K("=", 12, 0x2E),      K("Bksp", 13, 0x2A, 2), K("Ins", 15.5, 0x49),
                     K("Home", 16.5, 0x4A), K("PgUp", 17.5, 0x4B),  K("NumLk", 19, 0x53),
                     K("/", 20, 0x54),      K("*", 21, 0x55),       K("-", 22, 0x56)});
    AddRow(keys, 2, {K("Tab", 0, 0x2B, 1.5), K("Q", 1.5, 0x14),        K("W", 2.5, 0x1A),
                     K("E", 3.5, 0x08),      K("R", 4.5, 0x15),        K("T", 5.5, 0x17),
                     K("Y", 6.5, 0x1C),      K("U", 7.5, 0x18),        K("I", 8.5, 0x0C),
                     K("O", 9.5, 0x12),      K("P", 10.5, 0x13),       K("[", 11.5, 0x2F),
                     K("]", 12.5, 0x30),     K("\\", 13.5, 0x31, 1.5), K("Del", 15.5, 0x4C),
                     K("End", 16.5, 0x4D),   K("PgDn", 17.5, 0x4E),    K("7", 19, 0x5F),
                     K("8", 20, 0x60),       K("9", 21, 0x61),         K("+", 22, 0x57, 1, 2)});
    AddRow(keys, 3,
           {K("Caps", 0, 0x39, 1.75), K("A", 1.75, 0x04), K("S", 2.75, 0x16), K("D", 3.75, 0x07),
            K("F", 4.75, 0x09), K("G", 5.75, 0x0A), K("H", 6.75, 0x0B), K("J", 7.75, 0x0D),
            K("K", 8.75, 0x0E), K("L", 9.75, 0x0F), K(";", 10.75, 0x33), K("'", 11.75, 0x34),
            K("Enter", 12.75, 0x28, 2.25), K("4", 19, 0x5C), K("5", 20, 0x5D), K("6", 21, 0x5E)});
    AddRow(keys, 4,
           {K("Shift", 0, 0xE1, 2.25), K("Z", 2.25, 0x1D), K("X", 3.25, 0x1B), K("C", 4.25, 0x06),
            K("V", 5.25, 0x19), K("B", 6.25, 0x05), K("N", 7.25, 0x11), K("M", 8.25, 0x10),
            K(",", 9.25, 0x36), K(".", 10.25, 0x37), K("/", 11.25, 0x38),
            K("Shift", 12.25, 0xE5, 2.75), K("Up", 16.5, 0x52), K("1", 19, 0x59), K("2", 20, 0x5A),
            K("3", 21, 0x5B), K("Enter", 22, 0x58, 1, 2)});
    // Fn is a braced KeySpec with role Fn and no usage; it takes column 5, between the right Alt
    // and Menu.
    AddRow(keys, 5,
           {K("Ctrl", 0, 0xE0, 1.25), K("Win", 1.25, 0xE3, 1.25), K("Alt", 2.5, 0xE2, 1.25),
            K("Space", 3.75, 0x2C, 6.25), K("Alt", 10, 0xE6, 1.25),
            KeySpec{"Fn", 11.25, 1.25, 0, KeyRole::Fn, 1, kAttrFnKey}, K("Menu", 12.5, 0x65, 1.25),
            K("Ctrl", 13.75, 0xE4, 1.25), K("Left", 15.5, 0x50), K("Down", 16.5, 0x51),
            K("Right", 17.5, 0x4F), K("0", 19, 0x62, 2), K(".", 21, 0x63)});
    return keys;
}

}  // namespace kbdsim

/*
 * Turns a key function into the short, untranslated label printed on a key icon. Keyboard usages
 * are named from a 256-entry array built at compile time by a constexpr lambda; consumer usages
 * are named from a short list searched in order. KeyFunctionLabel switches on the type byte. Plain
 * and media keys use those tables, and switch types use a code with an E or D on/off mark, with
 * b1's number appended for the per-item switches.
 */
#include "KeyFunctionLabel.h"

#include <array>

namespace keyfunc {

namespace {

constexpr const char* kNoKeyboardName = "ERR!";
constexpr const char* kNoConsumerName = "MK...";

// Indexed by the keyboard usage. A null entry has no short name.
constexpr std::array<const char*, 256> kKeyboardShortNames = [] {
    // t{} sets all 256 pointers to null, so any usage not assigned below has no name and is shown
    // as "ERR!".
    std::array<const char*, 256> t{};
    // Usages 0 to 3 get an empty name rather than null, so they print blank instead of "ERR!".
    t[0x00] = t[0x01] = t[0x02] = t[0x03] = "";
    const char* letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) {
        // Letters run from A at 0x04 to Z at 0x1D.
        t[0x04 + i] = letters[i];
    }
    // 0x27 and 0x37 put the shifted character first; the icons have always
    // shown them that way.
    t[0x1E] = "1  !";
    t[0x1F] = "2  @";
    t[0x20] = "3  #";
    t[0x21] = "4  $";
    t[0x22] = "5  %";
    t[0x23] = "6  ^";
    t[0x24] = "7  &";
    t[0x25] = "8  *";
    t[0x26] = "9  (";
    t[0x27] = ")  0";
    t[0x28] = "Enter";
    t[0x29] = "Esc";
    t[0x2A] = "BKSP";
    t[0x2B] = "Tab";
    t[0x2C] = "Space";
    t[0x2D] = "-  _";
    t[0x2E] = "=  +";
    t[0x2F] = "[  {";
    t[0x30] = "]  }";
    t[0x31] = "\\  |";
    t[0x32] = "Europ1";
    t[0x33] = ";  :";
    t[0x34] = "'  \"";
    t[0x35] = "`  ~";
    t[0x36] = ",  <";
    t[0x37] = ">  .";
    t[0x38] = "/  ?";
    t[0x39] = "CAPS";
    const char* functionKeys[24] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                    "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                    "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    // F1 to F12 sit at 0x3A to 0x45 and F13 to F24 at 0x68 to 0x73, so one loop fills both runs.
    // At i = 0 it sets 0x3A to "F1" and 0x68 to "F13".
    for (int i = 0; i < 12; ++i) {
        t[0x3A + i] = functionKeys[i];
        t[0x68 + i] = functionKeys[12 + i];
    }
    t[0x46] = "PS";
    t[0x47] = "SL";
    t[0x48] = "PB";
    t[0x49] = "Insert";
    t[0x4A] = "Home";
    t[0x4B] = "PgUp";
    t[0x4C] = "Delete";
    t[0x4D] = "End";
    t[0x4E] = "PgDn";
    t[0x4F] = "Right";
    t[0x50] = "Left";
    t[0x51] = "Down";
    t[0x52] = "Up";
    t[0x53] = "Num";
    t[0x54] = "/";
    t[0x55] = "*";
    t[0x56] = "-";
    t[0x57] = "+";
    t[0x58] = "Enter";
    const char* digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i) {
        // Keypad digits run 1 to 9 and then 0, so 0x59 is "1" and 0x62 is "0".
        t[0x59 + i] = digits[i];
    }
    t[0x63] = ".";
    t[0x64] = "Europ2";
    t[0x65] = "App";
    t[0x66] = "Pwr";
    t[0x67] = "Pad =";
    t[0x74] = "Execut";
    t[0x75] = "Help";
    t[0x76] = "Menu";
    t[0x77] = "Select";
    t[0x78] = "Stop";
    t[0x79] = "Again";
    t[0x7A] = "Undo";
    t[0x7B] = "Cut";
    t[0x7C] = "Copy";
    t[0x7D] = "Paste";
    t[0x7E] = "Find";
    t[0x7F] = "mute";
    t[0x80] = "VolUp";
    t[0x81] = "VolDn";
    t[0x82] = "LCaps";
    t[0x83] = "LNum";
    t[0x84] = "LScr";
    t[0x85] = "Comma";
    t[0x86] = "Equal";
    const char* international[9] = {"inte1", "inte2", "inte3", "inte4", "inte5",
                                    "inte6", "inte7", "inte8", "inte9"};
    const char* languages[9] = {"Lang1", "Lang2", "Lang3", "Lang4", "Lang5",
                                "Lang6", "Lang7", "Lang8", "Lang9"};
    for (int i = 0; i < 9; ++i) {
        // 0x87 to 0x8F become inte1 to inte9, and 0x90 to 0x98 become Lang1 to Lang9.
        t[0x87 + i] = international[i];
        t[0x90 + i] = languages[i];
    }
    t[0x99] = "AlteErs";
    t[0x9A] = "SysReq";
    t[0x9B] = "Cancel";
    t[0x9C] = "Clear";
    t[0x9D] = "Prior";
    t[0x9E] = "Return";
    t[0x9F] = "Separ";
    t[0xA0] = "Out";
    t[0xA1] = "Oper";
    t[0xA2] = "C/A";
    t[0xA3] = "CS/Pr";
    t[0xA4] = "ExSel";
    // Usages 0xA5 to 0xAF, 0xDE, 0xDF and 0xE8 to 0xFF get no assignment and stay null.
    t[0xB0] = "Pad00";
    t[0xB1] = "Pad000";
    t[0xB2] = "T.S";
    t[0xB3] = "D.S";
    t[0xB4] = "C.Unit";
    t[0xB5] = "C.Sunit";
    t[0xB6] = "Pad (";
    t[0xB7] = "Pad )";
    t[0xB8] = "Pad {";
    t[0xB9] = "Pad }";
    t[0xBA] = "Pad Tab";
    t[0xBB] = "PadBKSP";
    t[0xBC] = "Pad A";
    t[0xBD] = "Pad B";
    t[0xBE] = "Pad C";
    t[0xBF] = "Pad D";
    t[0xC0] = "Pad E";
    t[0xC1] = "Pad F";
    t[0xC2] = "PadXor";
    t[0xC3] = "Pad ^";
    t[0xC4] = "Pad %";
    t[0xC5] = "Pad <";
    t[0xC6] = "Pad >";
    t[0xC7] = "Pad &";
    t[0xC8] = "Pad &&";
    t[0xC9] = "Pad |";
    t[0xCA] = "Pad ||";
    t[0xCB] = "Pad :";
    t[0xCC] = "Pad #";
    t[0xCD] = "Pad Sp";
    t[0xCE] = "Pad @";
    t[0xCF] = "Pad !";
    t[0xD0] = "Pad MS";
    t[0xD1] = "Pad MR";
    t[0xD2] = "Pad MC";
    t[0xD3] = "Pad MA";
    t[0xD4] = "Pad Ms";
    t[0xD5] = "Pad MM";
    t[0xD6] = "Pad MD";
    t[0xD7] = "Pad +/-";
    t[0xD8] = "Pad Cl";
    t[0xD9] = "Pad C.E";
    t[0xDA] = "Pad Bin";
    t[0xDB] = "Pad Oct";
    t[0xDC] = "Pad Dec";
    t[0xDD] = "Pad Hex";
    t[0xE0] = "L_Ctrl";
    t[0xE1] = "L_Shift";
    t[0xE2] = "L_Alt";
    t[0xE3] = "L_Win";
    t[0xE4] = "R_Ctrl";
    t[0xE5] = "R_Shift";
    t[0xE6] = "R_Alt";
    t[0xE7] = "R_Win";
    return t;
}();

// One entry of the consumer table: a consumer usage and its short name.
struct ConsumerShortName {
    std::uint16_t usage;
    const char* name;
};

// The transport keys' "forw" and "stop" are in small letters, the browser
// keys' "Forw" and "STOP" are not: that is how they have always looked.
constexpr ConsumerShortName kConsumerShortNames[] = {
    {0x0B0, "Play"}, {0x0B1, "Pause"}, {0x0B3, "forw"},  {0x0B4, "Rewind"}, {0x0B5, "Next"},
    {0x0B6, "Prev"}, {0x0B7, "stop"},  {0x0E2, "Mute"},  {0x0E9, "Vol +"},  {0x0EA, "Vol -"},
    {0x192, "Calc"}, {0x194, "MyPc"},  {0x221, "Find"},  {0x223, "Home"},   {0x224, "Back"},
    {0x225, "Forw"}, {0x226, "STOP"},  {0x227, "Refre"}, {0x22A, "Label"},
};

// Picks the label that ends in "E" for an on byte, the one in "D" for off.
const char* OnOff(std::uint8_t flag, const char* on, const char* off) {
    return flag != 0 ? on : off;
}

}  // namespace

std::string KeyboardKeyShortName(std::uint8_t usage) {
    // A uint8_t usage always indexes one of the 256 entries; a null entry falls back to "ERR!".
    const char* name = kKeyboardShortNames[usage];
    return name != nullptr ? name : kNoKeyboardName;
}

std::string ConsumerKeyShortName(std::uint16_t usage) {
    // Linear search; the first entry with a matching usage wins.
    for (const ConsumerShortName& entry : kConsumerShortNames) {
        if (entry.usage == usage) {
            return entry.name;
        }
    }
    return kNoConsumerName;
}

std::string KeyFunctionLabel(const KeyFunction& f) {
    // The decimal form of b1 is built once for every type, though only the switch and layer cases
    // append it.
    const std::string index = std::to_string(f.b1);
    switch (f.type) {
        case KF_NONE:
            return "";
        case KF_DISABLE_KEY:
            return "DisEn";
        case KF_KEY:
            return KeyboardKeyShortName(f.b1);
        case KF_MEDIA_KEY:
            // The usage is read little-endian from b2 and b3, as the description does: b2 = 0xE9
            // and b3 = 0 give "Vol +".
            return ConsumerKeyShortName(f.w23());
        case KF_FN_LAYER_SWITCH:
            return OnOff(f.b2, "FE:E", "FE:D");
        case KF_FN_LAYER_TOP:
            return "FT:" + index;
        case KF_TRIG_LAYER_SELECT:
            return "TA:" + index;
        case KF_FN_KEY_MASTER:
            // Master types take their on/off byte from b1, while the per-item switch types take it
            // from b2.
            return OnOff(f.b1, "Fnf:E", "FnF:D");
        case KF_FN_KEY_SWITCH:
            // The item number follows the mark: b2 = 1 and b1 = 3 give "Fnk:E3".
            return OnOff(f.b2, "Fnk:E", "Fnk:D") + index;
        case KF_COMBO_MASTER:
            return OnOff(f.b1, "CF:E", "CF:D");
        case KF_COMBO_SWITCH:
            return OnOff(f.b2, "Ck:E", "Ck:D") + index;
        case KF_REPEAT_MASTER:
            return OnOff(f.b1, "nF:E", "nF:D");
        case KF_REPEAT_SWITCH:
            return OnOff(f.b2, "nK:E", "nK:D") + index;
        case KF_TWO_IN_ONE_MASTER:
            return OnOff(f.b1, "21F:E", "21F:D");
        case KF_TWO_IN_ONE_SWITCH:
            return OnOff(f.b2, "21KE", "21KD") + index;
        case KF_HOLD_MASTER:
            return OnOff(f.b1, "Hd:E", "Hd:D");
        case KF_HOLD_SWITCH:
            return OnOff(f.b2, "HdkE", "HdkD") + index;
        case KF_KEY_SCAN_SWITCH:
            return OnOff(f.b2, "NE", "ND") + index;
        case KF_LOCK_GROUP:
            // The lock-key group number is little-endian across b1 and b2: b1 = 2 and b2 = 0 give
            // "RLK2".
            return "RLK" + std::to_string(f.w12());
        case KF_MACRO_RUN:
            // Macro step labels carry no numbers; the description gives the details.
            return "RM";
        case KF_MACRO_JUMP:
            return "MJ";
        case KF_MACRO_GROUP_JUMP:
            return "GJ";
        case KF_DELAY:
            return "MD";
        case KF_KEY_PRESS:
            return "MNP";
        case KF_KEY_RELEASE:
            return "MNR";
        case KF_MEDIA_PRESS:
            return "MMP";
        case KF_MEDIA_RELEASE:
            return "MMR";
        case KF_MACRO_STOP:
            return "MSP";
        case KF_BKL_PREV_EFFECT:
            return "BKLU";
        case KF_BKL_NEXT_EFFECT:
            return "BKLD";
        case KF_BKL_SET_EFFECT:
            return "BKLS";
        case KF_BKL_FASTER:
            return "BKLF";
        case KF_BKL_SLOWER:
            return "BKLL";
        case KF_BKL_SET_SPEED:
            return "BKLSS";
        case KF_BKL_DIMMER:
            return "BKLLD";
        case KF_BKL_BRIGHTER:
            return "BKLLH";
        case KF_WS_SWITCH:
            return "WSSW";
        case KF_WS_PREV_EFFECT:
            return "WSEU";
        case KF_WS_NEXT_EFFECT:
            return "WSED";
        case KF_WS_SET_EFFECT:
            return "WSES";
        case KF_CAPS_COMPAT:
            return "CPE";
        case KF_SCROLL_COMPAT:
            return "SLE";
        case KF_NUM_COMPAT:
            return "NME";
        case KF_CAPS_ACTION:
            return "ACPE";
        case KF_SCROLL_ACTION:
            return "ASLE";
        case KF_NUM_ACTION:
            return "ANME";
        case KF_BKL_TOGGLE:
            return "BKLSW";
        case KF_BKL_ON:
            return "BKLON";
        case KF_BKL_OFF:
            return "BKLOFF";
        default:
            // Type bytes above KF_BKL_OFF end here, as the header states.
            return "";
    }
}

}  // namespace keyfunc

// Short label and description of every key function type, in every context.
#include <gtest/gtest.h>

#include <set>

#include "KeyFunctionDescription.h"
#include "KeyFunctionLabel.h"
#include "TempFolder.h"

namespace {

// One row of the table: the four bytes of a key function, the label expected on its icon, and the
// description expected in each context. A null otherContexts makes contexts 1 and 2 expect the
// context-0 text. An empty string instead means they expect nothing, as for the KF_NONE and
// KF_DISABLE_KEY rows.
struct Case {
    KeyFunction function;
    const char* label;
    const char* description;              // in context 0
    const char* otherContexts = nullptr;  // in contexts 1 and 2, when it differs
};

// Language texts show as <id>; text 237 is missing from the language file and
// comes back as the lookup's own fallback.
std::string FakeText(int id) {
    // Each id comes back as its own number in angle brackets, so an expected description shows
    // which texts were joined and in what order. For example, "<246>12<248>" is text 246, then the
    // value 12, then text 248. Because 237 yields the fallback, the KF_FN_LAYER_TOP row expects
    // "<236>3Lng Error!".
    return id == 237 ? "Lng Error!" : "<" + std::to_string(id) + ">";
}

// Names in words come from the fixture's files, which hold only keyboard 4 and 40 and consumer
// 233, so only 0x04, 0x28 and 0xE9 get a name and other usages show Err!. Values of more than one
// byte are read low byte first. The lock-group bytes 0x2C, 0x01 give 0x012C, which is 300. The
// delay bytes 0xE8, 0x03, 0x00 give 1000. The speed bytes b2 0x00, b3 0x01 give 256. Keyboard
// usages print as two hex digits and consumer usages as four.
const Case kCases[] = {
    {{KF_NONE, 0, 0, 0}, "", "<230>", ""},
    {{KF_NONE, 9, 9, 9}, "", "<230>", ""},
    {{KF_DISABLE_KEY, 0, 0, 0}, "DisEn", "<231>", ""},
    // Keyboard keys: the built-in short name on the icon, the file's name in words.
    {{KF_KEY, 0x04, 0, 0}, "A", "<232>A](0x04)"},
    {{KF_KEY, 0x05, 0, 0}, "B", "<232>Err!](0x05)"},
    {{KF_KEY, 0x28, 0, 0}, "Enter", "<232>Enter](0x28)"},
    {{KF_KEY, 0xA7, 0, 0}, "ERR!", "<232>Err!](0xa7)"},
    {{KF_KEY, 0x02, 0, 0}, "", "<232>Err!](0x02)"},
    // Consumer keys take their usage from bytes 2 and 3; b1 plays no part.
    {{KF_MEDIA_KEY, 0, 0xE9, 0x00}, "Vol +", "<233>Volume Up](0x00e9)"},
    {{KF_MEDIA_KEY, 0, 0xCD, 0x00}, "MK...", "<233>Err!](0x00cd)"},
    {{KF_MEDIA_KEY, 0, 0x24, 0x02}, "Back", "<233>Err!](0x0224)"},
    {{KF_MEDIA_KEY, 0xE9, 0, 0}, "MK...", "<233>Err!](0x0000)"},
    // The layer number does not show on the label of a layer switch.
    {{KF_FN_LAYER_SWITCH, 3, 1, 0}, "FE:E", "<234>3"},
    {{KF_FN_LAYER_SWITCH, 3, 0, 0}, "FE:D", "<235>3"},
    {{KF_FN_LAYER_TOP, 3, 0, 0}, "FT:3", "<236>3Lng Error!"},
    {{KF_TRIG_LAYER_SELECT, 7, 0, 0}, "TA:7", "<238>7"},
    // Master switches read b1; the two labels differ in the case of the f.
    {{KF_FN_KEY_MASTER, 0, 1, 0}, "FnF:D", "<240>"},
    {{KF_FN_KEY_MASTER, 1, 0, 0}, "Fnf:E", "<239>"},
    {{KF_FN_KEY_MASTER, 0x80, 0, 0}, "Fnf:E", "<239>"},
    {{KF_FN_KEY_SWITCH, 5, 0, 9}, "Fnk:D5", "<242>5<243>"},
    {{KF_FN_KEY_SWITCH, 5, 7, 0}, "Fnk:E5", "<241>5<243>"},
    {{KF_COMBO_MASTER, 1, 0, 0}, "CF:E", "<244>"},
    {{KF_COMBO_MASTER, 0, 0, 0}, "CF:D", "<245>"},
    {{KF_COMBO_SWITCH, 12, 1, 0}, "Ck:E12", "<246>12<248>"},
    {{KF_COMBO_SWITCH, 47, 0, 0}, "Ck:D47", "<247>47<248>"},
    {{KF_REPEAT_MASTER, 1, 0, 0}, "nF:E", "<249>"},
    {{KF_REPEAT_MASTER, 0, 0, 0}, "nF:D", "<250>"},
    {{KF_REPEAT_SWITCH, 63, 1, 0}, "nK:E63", "<251>63<253>"},
    {{KF_REPEAT_SWITCH, 0, 0, 0}, "nK:D0", "<252>0<253>"},
    {{KF_TWO_IN_ONE_MASTER, 2, 0, 0}, "21F:E", "<254>"},
    {{KF_TWO_IN_ONE_MASTER, 0, 0, 0}, "21F:D", "<255>"},
    {{KF_TWO_IN_ONE_SWITCH, 9, 1, 0}, "21KE9", "<256>9<258>"},
    {{KF_TWO_IN_ONE_SWITCH, 9, 0, 0}, "21KD9", "<257>9<258>"},
    {{KF_HOLD_MASTER, 1, 0, 0}, "Hd:E", "<259>"},
    {{KF_HOLD_MASTER, 0, 0, 0}, "Hd:D", "<260>"},
    {{KF_HOLD_SWITCH, 4, 1, 0}, "HdkE4", "<261>4<263>"},
    {{KF_HOLD_SWITCH, 4, 0, 0}, "HdkD4", "<262>4<263>"},
    // Not checked against the scan-entry count; b1 reads as unsigned.
    {{KF_KEY_SCAN_SWITCH, 200, 1, 0}, "NE200", "<264>200<266>"},
    {{KF_KEY_SCAN_SWITCH, 255, 0, 0}, "ND255", "<265>255<266>"},
    {{KF_LOCK_GROUP, 0xFF, 0xFF, 7}, "RLK65535", "<267>65535<268>"},
    {{KF_LOCK_GROUP, 0x2C, 0x01, 9}, "RLK300", "<267>300<268>"},
    {{KF_MACRO_RUN, 5, 0x10, 0x00}, "RM", "<269>5<270>16<271>"},
    {{KF_MACRO_RUN, 99, 0xFF, 0x01}, "RM", "<269>99<270>511<271>"},
    {{KF_MACRO_JUMP, 7, 0xFF, 0x01}, "MJ", "<272>511<273>"},
    {{KF_MACRO_GROUP_JUMP, 99, 0x2C, 0x01}, "GJ", "<274>99<275>300<276>"},
    {{KF_DELAY, 0xE8, 0x03, 0x00}, "MD", "<277>1000<278>"},
    {{KF_DELAY, 0xFF, 0xFF, 0xFF}, "MD", "<277>16777215<278>"},
    {{KF_KEY_PRESS, 0x04, 0, 0}, "MNP", "<279>A](0x04)"},
    {{KF_KEY_RELEASE, 0x28, 0, 0}, "MNR", "<280>Enter](0x28)"},
    // Macro steps carry the consumer usage in bytes 1 and 2.
    {{KF_MEDIA_PRESS, 0xE9, 0x00, 0x55}, "MMP", "<281>Volume Up](0x00e9)"},
    {{KF_MEDIA_RELEASE, 0x24, 0x02, 0}, "MMR", "<282>Err!](0x0224)"},
    {{KF_MACRO_STOP, 0, 0, 0}, "MSP", "<283>"},
    {{KF_BKL_PREV_EFFECT, 0, 0, 0}, "BKLU", "<284>"},
    {{KF_BKL_NEXT_EFFECT, 0, 0, 0}, "BKLD", "<285>"},
    {{KF_BKL_SET_EFFECT, 12, 0, 0}, "BKLS", "<286>12"},
    {{KF_BKL_FASTER, 0, 0, 0}, "BKLF", "<287>"},
    {{KF_BKL_SLOWER, 0, 0, 0}, "BKLL", "<288>"},
    {{KF_BKL_SET_SPEED, 9, 0x00, 0x01}, "BKLSS", "<289>256"},
    {{KF_BKL_DIMMER, 0, 0, 0}, "BKLLD", "<290>"},
    {{KF_BKL_BRIGHTER, 0, 0, 0}, "BKLLH", "<291>"},
    {{KF_WS_SWITCH, 2, 0, 0}, "WSSW", "<293>2<294>"},
    {{KF_WS_SWITCH, 2, 1, 0}, "WSSW", "<292>2<294>"},
    {{KF_WS_PREV_EFFECT, 3, 0, 0}, "WSEU", "<295>3<296>"},
    {{KF_WS_NEXT_EFFECT, 1, 0, 0}, "WSED", "<297>1<298>"},
    {{KF_WS_SET_EFFECT, 2, 9, 0}, "WSES", "<299>2<300>9"},
    {{KF_CAPS_COMPAT, 0, 1, 0}, "CPE", "<301>"},
    {{KF_CAPS_COMPAT, 0, 0, 0}, "CPE", "<302>"},
    {{KF_SCROLL_COMPAT, 1, 1, 0}, "SLE", "<303>"},
    {{KF_SCROLL_COMPAT, 1, 0, 0}, "SLE", "<304>"},
    {{KF_NUM_COMPAT, 2, 1, 0}, "NME", "<305>"},
    {{KF_NUM_COMPAT, 2, 0, 0}, "NME", "<306>"},
    {{KF_CAPS_ACTION, 0, 1, 0}, "ACPE", "<307>"},
    {{KF_CAPS_ACTION, 0, 0, 0}, "ACPE", "<308>"},
    {{KF_SCROLL_ACTION, 1, 1, 0}, "ASLE", "<309>"},
    {{KF_SCROLL_ACTION, 1, 0, 0}, "ASLE", "<310>"},
    {{KF_NUM_ACTION, 2, 1, 0}, "ANME", "<311>"},
    {{KF_NUM_ACTION, 2, 0, 0}, "ANME", "<312>"},
    {{KF_BKL_TOGGLE, 0, 0, 0}, "BKLSW", "<313>"},
    {{KF_BKL_ON, 0, 0, 0}, "BKLON", "<627>"},
    {{KF_BKL_OFF, 0, 0, 0}, "BKLOFF", "<628>"},
    // Unknown types show nothing, whatever their bytes.
    {{49, 1, 1, 1}, "", ""},
    {{255, 4, 0xE9, 0}, "", ""},
};

// Writes the two usage-name files into the fresh program folder and loads them once per test. The
// writes must come after the base SetUp, which creates and selects that folder. They must come
// before the loads, which read the files when called.
class KeyFunctionTextTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        Write("KeyBoardCode.ini", "[KeyBoardCode]\n4=A\n40=Enter\n");
        Write("MediaKeyCode.ini", "[ConsumerKeyCode]\n233=Volume Up\n");
        names_.LoadConsumerKeyNames();
        names_.LoadKeyboardKeyNames();
    }
    // Runs the description with the loaded names and with FakeText as the language lookup, so no
    // language file is needed.
    std::string Describe(const KeyFunction& f, int context) {
        return keyfunc::KeyFunctionDescription(f, context, names_, FakeText);
    }
    UsageNames names_;
};

// Checks the label, and the description in contexts 0, 1 and 2, for each row, then checks that the
// rows cover every type.
TEST_F(KeyFunctionTextTest, LabelsAndDescriptionsOfEveryTypeInEveryContext) {
    std::set<int> typesSeen;
    for (const Case& c : kCases) {
        const KeyFunction& f = c.function;
        // Many rows share a type and look alike, so the four bytes are attached to every failure
        // in this iteration.
        SCOPED_TRACE(testing::Message() << "key function [" << int(f.type) << ", " << int(f.b1)
                                        << ", " << int(f.b2) << ", " << int(f.b3) << "]");
        typesSeen.insert(f.type);
        EXPECT_EQ(keyfunc::KeyFunctionLabel(f), c.label);
        EXPECT_EQ(Describe(f, 0), c.description);
        const char* other = c.otherContexts != nullptr ? c.otherContexts : c.description;
        EXPECT_EQ(Describe(f, 1), other);
        EXPECT_EQ(Describe(f, 2), other);
    }
    // Each type value below KeyFunctionTypeCount needs a row, so a new type without a row in
    // kCases fails here.
    for (int type = 0; type < KeyFunctionTypeCount; ++type) {
        EXPECT_TRUE(typesSeen.count(type)) << "no case for type " << type;
    }
}

// Only the low byte of the context is used. So 0x100 and -256 both act as context 0, and 0x101
// acts as context 1, where a disabled key has no description. Context 3 gives KF_NONE nothing.
TEST_F(KeyFunctionTextTest, OnlyTheLowByteOfTheContextCounts) {
    EXPECT_EQ(Describe({KF_NONE, 0, 0, 0}, 0x100), "<230>");
    EXPECT_EQ(Describe({KF_DISABLE_KEY, 0, 0, 0}, -256), "<231>");
    EXPECT_EQ(Describe({KF_DISABLE_KEY, 0, 0, 0}, 0x101), "");
    EXPECT_EQ(Describe({KF_NONE, 0, 0, 0}, 3), "");
}

}  // namespace

// The key-function picker as the editors use it: what each control writes
// into the four bytes in each mode, which bytes it keeps, what each mode
// offers, the lists, the free delay and closing without a choice.
#include <array>
#include <string>
#include <vector>

#include "FuncSelect.h"
#include "KeyvaneFixture.h"
#include "vcl/ModalService.h"

#include <QTest>
#include <QTimer>

namespace {

using Bytes = std::array<std::uint8_t, 4>;
// Four distinct non-zero bytes, so each expected result shows plainly which bytes a control
// overwrote, zeroed or left as they were.
constexpr Bytes kBefore = {0x55, 0x66, 0x77, 0x88};

// What a user does in the picker: check a radio button, choose in lists,
// type the free delay, then click one control.
struct WriteCase {
    const char* Control;  // a named control; "key N" a key button, "extra N" / "consumer N" an
                          // entry of ButtonGroup1 / ButtonGroup2
    int Mode;
    // The four bytes after the click, starting from kBefore. For example, 0x77 and 0x88 left in b2
    // and b3 mean the control kept them.
    Bytes Expected;
    int Radio = 0;  // RadioButtonN checked before
    // Pairs of combo box name and item index, chosen in this order before the click.
    std::vector<std::pair<const char*, int>> Lists = {};
    const char* Delay = nullptr;  // Edit1's text
};

// Sets up a consumer-name file of three keys (one of them not a number), a language file with a
// few texts and a skin that selects it, then starts the main form. The scan-entry count 40 and the
// effect count 15 are set in the form's images, which the picker reads when it is built. Every
// test sees these counts unless it overrides them.
class Picker : public KeyvaneFixture {
protected:
    void SetUp() override {
        KeyvaneFixture::SetUp();
        WriteFile("MediaKeyCode.ini",
                  "[ConsumerKeyCode]\n48=Power\n554=AC Zoom Out\nabc=Not a number\n");
        WriteFile("Language/Picker.ini",
                  "[Language]\n0107=Rainbow\n0108=Breathing\n0111=Fade\n0113=Single\n"
                  "0117=Audio\n0500=Keyboard Keys\n0532=OK\n0602=Group:\n0630=Choose\n");
        WriteFile("Skin.ini", "[Language]\nName=Picker.ini\n");
        Start();
        form_->HwConfigImage[kKeyScanCountOffset] = 40;
        form_->LightingBlock[lighting::kEffectCount] = 15;
    }

    // Opens the picker on `bytes` in `mode` and runs `action` inside it, as
    // an editor's click does; returns what PickKeyFunction said.
    bool Pick(Bytes& bytes, int mode, std::function<void(TFuncSel&)> action) {
        // The scripted modal service runs the action on the shown form in place of a user.
        // PickKeyFunction writes the chosen function into the four bytes and returns whether a
        // choice was made.
        modal_.AnswerForm([&](TForm& form) { action(static_cast<TFuncSel&>(form)); });
        return form_->PickKeyFunction(bytes.data(), mode);
    }

    // The key button of a keyboard usage on the first tab.
    static TButton* KeyButton(TFuncSel& picker, int usage) {
        // Key buttons are the unnamed buttons on the first tab whose Tag is the usage; named ones
        // such as Button10 are passed over. The result is null when no button has that usage.
        for (int i = 0; i < picker.TabSheet1->ControlCount(); ++i) {
            auto* button = dynamic_cast<TButton*>(picker.TabSheet1->Controls(i));
            if (button != nullptr && button->Name().empty() && button->Tag() == usage) {
                return button;
            }
        }
        return nullptr;
    }

    static void Press(TControl* control) {
        // A missing control fails the test here. The ASSERT returns only from Press, so the case
        // goes on with no click.
        ASSERT_NE(control, nullptr);
        // Clicks the centre through the mouse rather than calling the handler directly.
        ClickAt(*control, control->Width() / 2, control->Height() / 2);
    }

    // Sets up the picker in a user's order (radio button, then lists, then delay text), because
    // the control pressed afterwards reads this state.
    static void Act(TFuncSel& picker, const WriteCase& c) {
        if (c.Radio != 0) {
            static_cast<TRadioButton*>(
                picker.FindComponent("RadioButton" + std::to_string(c.Radio)))
                ->SetChecked(true);
        }
        for (const auto& [name, position] : c.Lists) {
            // For most lists the index is also the value written. ComboBox12 at 300 puts 0x2C,
            // 0x01 into b2 and b3, while ComboBox17 at 63 writes 64.
            Choose(static_cast<TComboBox*>(picker.FindComponent(name)), position);
        }
        if (c.Delay != nullptr) {
            picker.Edit1->SetText(c.Delay);
        }
    }

    // Scrolls first so the item is in view and can be hit, then clicks the centre of its
    // rectangle.
    static void PressItem(TButtonGroup* group, int index) {
        group->ScrollIntoView(index);
        const TRect r = group->ItemRect(index);
        ClickAt(*group, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

}  // namespace

// Modes 0, 1 and 3 write a keyboard key as type 2 with b2 and b3 zeroed. Mode 2 with RadioButton2
// or 3 writes type 23 or 24 and keeps b2 and b3. ButtonGroup1 entries 0-62 are usages 0x66-0xA4,
// and entries 63-108 are 0xB0-0xDD. A consumer key is type 3 with its usage in b2 and b3, low byte
// first. In mode 2 under RadioButton5 or 6 it is instead type 25 or 26, with the usage in b1 and
// b2 and b3 kept.
TEST_F(Picker, EachControlWritesItsFunctionAndKeepsTheBytesItDoesNotName) {
    // clang-format off
    const WriteCase cases[] = {
        // keyboard keys: modes 0, 1 and 3 always write the whole key; mode 2 by radio button
        {"key 4", 0, {2, 0x04, 0, 0}}, {"key 4", 1, {2, 0x04, 0, 0}}, {"key 4", 3, {2, 0x04, 0, 0}},
        {"key 4", 2, {2, 0x04, 0, 0}, 1}, {"key 4", 2, {23, 0x04, 0x77, 0x88}, 2},
        {"key 4", 2, {24, 0x04, 0x77, 0x88}, 3}, {"key 231", 0, {2, 0xE7, 0, 0}},
        {"extra 0", 0, {2, 0x66, 0, 0}}, {"extra 62", 1, {2, 0xA4, 0, 0}},
        {"extra 63", 3, {2, 0xB0, 0, 0}}, {"extra 108", 2, {23, 0xDD, 0x77, 0x88}, 2},
        {"extra 108", 2, {24, 0xDD, 0x77, 0x88}, 3},
        {"Button10", 0, {1, 0, 0, 0}},
        // consumer keys
        {"Button114", 0, {3, 0, 0xE2, 0}}, {"Button121", 3, {3, 0, 0x2A, 0x02}},
        {"Button114", 2, {3, 0, 0xE2, 0}, 4}, {"Button114", 2, {25, 0xE2, 0x00, 0x88}, 5},
        {"Button121", 2, {26, 0x2A, 0x02, 0x88}, 6},
        {"Button13", 3, {3, 0, 0xB0, 0}}, {"Button104", 3, {3, 0, 0xB1, 0}},
        {"Button125", 3, {3, 0, 0xB3, 0}}, {"Button126", 3, {3, 0, 0xB4, 0}},
        {"Button112", 3, {3, 0, 0xB5, 0}}, {"Button124", 3, {3, 0, 0xB6, 0}},
        {"Button110", 3, {3, 0, 0xB7, 0}}, {"Button11", 3, {3, 0, 0xE9, 0}},
        {"Button12", 3, {3, 0, 0xEA, 0}}, {"Button115", 3, {3, 0, 0x92, 0x01}},
        {"Button116", 3, {3, 0, 0x94, 0x01}}, {"Button123", 3, {3, 0, 0x21, 0x02}},
        {"Button117", 3, {3, 0, 0x23, 0x02}}, {"Button118", 3, {3, 0, 0x24, 0x02}},
        {"Button119", 3, {3, 0, 0x25, 0x02}}, {"Button122", 3, {3, 0, 0x26, 0x02}},
        {"Button120", 3, {3, 0, 0x27, 0x02}},
        {"consumer 1", 1, {3, 0, 0x2A, 0x02}}, {"consumer 2", 1, {3, 0, 0, 0}},
        {"consumer 0", 2, {26, 48, 0, 0x88}, 6},
        // layers and switches
        {"Button127", 0, {4, 5, 1, 0x88}, 0, {{"ComboBox1", 5}}},
        {"Button128", 1, {4, 5, 0, 0x88}, 0, {{"ComboBox1", 5}}},
        {"Button129", 2, {5, 3, 0x77, 0x88}, 0, {{"ComboBox2", 3}}},
        {"Button130", 0, {6, 7, 0x77, 0x88}, 0, {{"ComboBox3", 7}}},
        {"Button131", 0, {7, 1, 0x77, 0x88}}, {"Button132", 0, {7, 0, 0x77, 0x88}},
        {"Button133", 0, {8, 2, 1, 0x88}, 0, {{"ComboBox4", 2}}},
        {"Button134", 0, {8, 2, 0, 0x88}, 0, {{"ComboBox4", 2}}},
        {"Button135", 0, {9, 1, 0x77, 0x88}}, {"Button136", 0, {9, 0, 0x77, 0x88}},
        {"Button143", 0, {10, 47, 1, 0x88}, 0, {{"ComboBox5", 47}}},
        {"Button144", 0, {10, 47, 0, 0x88}, 0, {{"ComboBox5", 47}}},
        {"Button137", 0, {11, 1, 0x77, 0x88}}, {"Button138", 0, {11, 0, 0x77, 0x88}},
        {"Button145", 0, {12, 63, 1, 0x88}, 0, {{"ComboBox6", 63}}},
        {"Button146", 0, {12, 63, 0, 0x88}, 0, {{"ComboBox6", 63}}},
        {"Button139", 0, {13, 1, 0x77, 0x88}}, {"Button140", 0, {13, 0, 0x77, 0x88}},
        {"Button147", 0, {14, 9, 1, 0x88}, 0, {{"ComboBox7", 9}}},
        {"Button148", 0, {14, 9, 0, 0x88}, 0, {{"ComboBox7", 9}}},
        {"Button141", 0, {15, 1, 0x77, 0x88}}, {"Button142", 0, {15, 0, 0x77, 0x88}},
        {"Button149", 0, {16, 10, 1, 0x88}, 0, {{"ComboBox8", 10}}},
        {"Button150", 0, {16, 10, 0, 0x88}, 0, {{"ComboBox8", 10}}},
        {"Button151", 0, {17, 39, 1, 0x88}, 0, {{"ComboBox9", 39}}},
        {"Button152", 0, {17, 39, 0, 0x88}, 0, {{"ComboBox9", 39}}},
        // macros and lock keys
        {"Button153", 0, {19, 99, 0x2C, 0x01}, 0, {{"ComboBox10", 99}, {"ComboBox12", 300}}},
        {"Button154", 2, {27, 0x66, 0x77, 0x88}},
        {"Button155", 0, {18, 63, 0, 0x88}, 0, {{"ComboBox11", 63}}},
        {"Button156", 2, {20, 0x66, 0x2C, 0x01}, 0, {{"ComboBox13", 300}}},
        {"Button156", 2, {20, 0x66, 0xFF, 0x01}, 0, {{"ComboBox13", 511}}},
        {"Button157", 2, {21, 5, 0xFF, 0x01}, 0, {{"ComboBox14", 5}, {"ComboBox15", 511}}},
        {"Button157", 2, {21, 99, 0, 0}, 0, {{"ComboBox14", 99}}},
        // delays
        {"Button158", 2, {22, 10, 0, 0}}, {"Button159", 2, {22, 20, 0, 0}},
        {"Button160", 2, {22, 30, 0, 0}}, {"Button161", 2, {22, 50, 0, 0}},
        {"Button162", 2, {22, 80, 0, 0}}, {"Button163", 2, {22, 100, 0, 0}},
        {"Button164", 2, {22, 200, 0, 0}}, {"Button165", 2, {22, 0xF4, 0x01, 0}},
        {"Button166", 2, {22, 0xE8, 0x03, 0}},
        {"Button167", 2, {22, 0xD0, 0x07, 0x00}},
        {"Button168", 2, {22, 0xE8, 0x03, 0}},  // the field's own 1000
        {"Button168", 2, {22, 0xFF, 0xFF, 0xFF}, 0, {}, "16777215"},
        {"Button168", 2, {22, 20, 0, 0}, 0, {}, ""},
        // backlight
        {"Button169", 1, {28, 0x66, 0x77, 0x88}}, {"Button170", 1, {29, 0x66, 0x77, 0x88}},
        {"Button171", 1, {30, 22, 0x77, 0x88}, 0, {{"ComboBox16", 22}}},
        {"Button172", 1, {31, 0x66, 0x77, 0x88}}, {"Button173", 1, {32, 0x66, 0x77, 0x88}},
        {"Button174", 1, {33, 0, 64, 0}, 0, {{"ComboBox17", 63}}},
        {"Button175", 1, {35, 0x66, 0x77, 0x88}}, {"Button176", 1, {34, 0x66, 0x77, 0x88}},
        {"Button188", 1, {46, 0x66, 0x77, 0x88}},
        {"Button195", 1, {47, 0, 0, 0}}, {"Button196", 1, {48, 0, 0, 0}},
        // WS2812 groups
        {"Button177", 1, {36, 3, 1, 0x88}, 0, {{"ComboBox18", 3}}},
        {"Button178", 1, {36, 3, 0, 0x88}, 0, {{"ComboBox18", 3}}},
        {"Button179", 1, {37, 2, 0x77, 0x88}, 0, {{"ComboBox19", 2}}},
        {"Button180", 1, {38, 1, 0x77, 0x88}, 0, {{"ComboBox20", 1}}},
        {"Button181", 1, {39, 3, 9, 0x88}, 0, {{"ComboBox21", 3}, {"ComboBox22", 9}}},
        // indicators
        {"Button182", 1, {40, 0, 1, 0x88}}, {"Button183", 1, {40, 0, 0, 0x88}},
        {"Button184", 1, {41, 1, 1, 0x88}}, {"Button185", 1, {41, 1, 0, 0x88}},
        {"Button186", 1, {42, 2, 1, 0x88}}, {"Button187", 1, {42, 2, 0, 0x88}},
        {"Button189", 1, {43, 0, 1, 0x88}}, {"Button190", 1, {43, 0, 0, 0x88}},
        {"Button191", 1, {44, 1, 1, 0x88}}, {"Button192", 1, {44, 1, 0, 0x88}},
        {"Button193", 1, {45, 2, 1, 0x88}}, {"Button194", 1, {45, 2, 0, 0x88}},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        // Names the case for failure messages. Some rows share a control, so the mode and the
        // radio button are needed to tell them apart.
        const std::string what = std::string(c.Control) + " in mode " + std::to_string(c.Mode) +
                                 " radio " + std::to_string(c.Radio);
        // Each case starts from kBefore. Delay rows write three bytes low first: 500 as 0xF4, 0x01
        // and 2000 as 0xD0, 0x07. Button168 writes Edit1's value: 1000 as opened, 20 when empty,
        // and 16777215 as three 0xFF bytes.
        Bytes bytes = kBefore;
        const bool chosen = Pick(bytes, c.Mode, [&](TFuncSel& picker) {
            Act(picker, c);
            const std::string control = c.Control;
            // A prefix test. The number after "key " is a usage, and the number after "extra " or
            // "consumer " is an entry index; anything else is a component name.
            if (control.rfind("key ", 0) == 0) {
                Press(KeyButton(picker, std::stoi(control.substr(4))));
            } else if (control.rfind("extra ", 0) == 0) {
                PressItem(picker.ButtonGroup1, std::stoi(control.substr(6)));
            } else if (control.rfind("consumer ", 0) == 0) {
                PressItem(picker.ButtonGroup2, std::stoi(control.substr(9)));
            } else {
                // dynamic_cast gives null for a component that is not a control, and Press reports
                // that as a failure.
                Press(dynamic_cast<TControl*>(picker.FindComponent(control)));
            }
            EXPECT_EQ(picker.ModalResult(), mrOk) << what << ": a choice closes the picker";
        });
        EXPECT_TRUE(chosen) << what;
        EXPECT_EQ(bytes, c.Expected) << what;
    }
}

// Opens the picker in each mode, checks which tabs, radio buttons and Disable Key button it
// offers, then closes it with no choice. Only mode 2 shows TabSheet4, where the delay test types,
// and RadioButton2, 3, 5 and 6, which select the macro-step types. Mode 3 shows only the first two
// tabs and no radio buttons.
TEST_F(Picker, EachModeOffersItsTabsAndRadioButtons) {
    struct ModeCase {
        int Mode;
        bool Tabs[5];
        bool ExtraRadios;  // RadioButton2, 3, 5, 6
        bool MainRadios;   // RadioButton1 and 4
        bool DisableKey;
    };
    const ModeCase cases[] = {
        {0, {true, true, true, false, true}, false, true, true},
        {1, {true, true, true, false, true}, false, true, false},
        {2, {true, true, true, true, true}, true, true, false},
        {3, {true, true, false, false, false}, false, false, false},
    };
    for (const ModeCase& c : cases) {
        Bytes bytes = kBefore;
        const bool chosen = Pick(bytes, c.Mode, [&](TFuncSel& picker) {
            TTabSheet* sheets[] = {picker.TabSheet1, picker.TabSheet2, picker.TabSheet3,
                                   picker.TabSheet4, picker.TabSheet5};
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(sheets[i]->TabVisible(), c.Tabs[i])
                    << "mode " << c.Mode << " tab " << i + 1;
            }
            // In each of these modes the picker opens on the first tab.
            EXPECT_EQ(picker.PageControl1->ActivePage(), picker.TabSheet1);
            for (TRadioButton* radio : {picker.RadioButton2, picker.RadioButton3,
                                        picker.RadioButton5, picker.RadioButton6}) {
                EXPECT_EQ(radio->Visible(), c.ExtraRadios) << "mode " << c.Mode << radio->Name();
            }
            for (TRadioButton* radio : {picker.RadioButton1, picker.RadioButton4}) {
                EXPECT_EQ(radio->Visible(), c.MainRadios) << "mode " << c.Mode;
                // RadioButton1 and 4 start checked even when hidden, so without a radio choice
                // keyboard and consumer keys are written as plain keys.
                EXPECT_TRUE(radio->Checked()) << "mode " << c.Mode;
            }
            EXPECT_EQ(picker.Button10->Visible(), c.DisableKey) << "mode " << c.Mode;
            EXPECT_EQ(picker.Button10->Enabled(), c.DisableKey) << "mode " << c.Mode;
            picker.Close();  // the close box
        });
        // Closing by the close box counts as no choice: PickKeyFunction returns false and the
        // bytes stay.
        EXPECT_FALSE(chosen) << "mode " << c.Mode;
        EXPECT_EQ(bytes, kBefore) << "mode " << c.Mode;
    }
}

TEST_F(Picker, ClosedWithoutAChoiceOrInAnUnknownModeTheBytesStay) {
    for (int mode : {0, 1, 2, 3, 7}) {
        Bytes bytes = kBefore;
        EXPECT_FALSE(Pick(bytes, mode, [](TFuncSel&) {})) << mode;  // closed as it opened
        EXPECT_EQ(bytes, kBefore) << mode;
    }
    // Mode 7 offers the form as designed, but no button writes a key or
    // disables it there.
    for (const char* control : {"key 4", "Button114", "Button10"}) {
        Bytes bytes = kBefore;
        const bool chosen = Pick(bytes, 7, [&](TFuncSel& picker) {
            const std::string name = control;
            // Button10 is enabled by hand so its click handler runs in mode 7 too; even so, no
            // byte is written.
            picker.Button10->SetEnabled(true);
            if (name == "key 4") {
                // Click runs the handler directly, without the mouse.
                KeyButton(picker, 4)->Click();
            } else {
                dynamic_cast<TControl*>(picker.FindComponent(name))->Click();
            }
        });
        EXPECT_FALSE(chosen) << control;
        EXPECT_EQ(bytes, kBefore) << control;
    }
    // The global FuncSel is null after every Pick, so each opening builds a new picker.
    EXPECT_EQ(FuncSel, nullptr);  // deleted after each use
}

TEST_F(Picker, ListsFollowTheKeyboardsScanEntriesAndEffects) {
    struct ListCase {
        int ScanEntries;
        int Effects;
        int ScanItems;
        int EffectItems;
        bool ScanButtons;
    };
    // The effect is one byte: the list stops at 255 however many the keyboard reports.
    for (const ListCase& c : {ListCase{40, 15, 40, 23, true}, ListCase{0, 0, 0, 8, false},
                              ListCase{255, 248, 255, 256, true}, ListCase{1, 255, 1, 256, true}}) {
        form_->HwConfigImage[kKeyScanCountOffset] = static_cast<std::uint8_t>(c.ScanEntries);
        form_->LightingBlock[lighting::kEffectCount] = static_cast<std::uint8_t>(c.Effects);
        // Built directly, without the modal path, so its lists can be read right after
        // construction.
        TFuncSel picker(form_.get(), form_.get(), nullptr, 0);
        // The scan items equal the scan entries. The effect items are the reported count plus 8,
        // capped at 256: 15 gives 23, 0 gives 8, and 248 and 255 both give 256.
        EXPECT_EQ(picker.ComboBox9->Items().Count(), c.ScanItems) << c.ScanEntries;
        EXPECT_EQ(picker.ComboBox16->Items().Count(), c.EffectItems) << c.Effects;
        // Each item reads as its own index, so the last one is the count minus one: "22" for 23
        // items.
        EXPECT_EQ(picker.ComboBox16->Items()[c.EffectItems - 1], std::to_string(c.EffectItems - 1));
        // With no scan entries, nothing could be named: the two buttons are off.
        EXPECT_EQ(picker.Button151->Enabled(), c.ScanButtons);
        EXPECT_EQ(picker.Button152->Enabled(), c.ScanButtons);
    }
    TFuncSel picker(form_.get(), form_.get(), nullptr, 2);
    // ComboBox12 lists 512 values, 0 to 511; Button153 writes the chosen one into b2 and b3, low
    // byte first.
    EXPECT_EQ(picker.ComboBox12->Items().Count(), 512);
    EXPECT_EQ(picker.ComboBox15->Items()[511], "511");
    // ComboBox17 counts from 1: index i shows i+1, and Button174 writes that shown value.
    EXPECT_EQ(picker.ComboBox17->Items()[0], "1");
    EXPECT_EQ(picker.ComboBox17->Items()[63], "64");
    for (TComboBox* list : {picker.ComboBox1, picker.ComboBox9, picker.ComboBox13,
                            picker.ComboBox16, picker.ComboBox17, picker.ComboBox22}) {
        EXPECT_EQ(list->ItemIndex(), 0) << list->Name();
    }
    // The ten WS2812 effects: texts 107 to 117 without 112.
    ASSERT_EQ(picker.ComboBox22->Items().Count(), 10);
    EXPECT_EQ(picker.ComboBox22->Items()[0], "Rainbow");
    // Texts 107 to 111 fill items 0 to 4. Text 112 is skipped, so 113 is item 5 and 117 is item 9.
    EXPECT_EQ(picker.ComboBox22->Items()[4], "Fade");
    EXPECT_EQ(picker.ComboBox22->Items()[5], "Single");
    EXPECT_EQ(picker.ComboBox22->Items()[9], "Audio");
    // Consumer keys in file order; a key that is no number stands for 0.
    ASSERT_EQ(picker.ButtonGroup2->ItemCount(), 3);
    EXPECT_EQ(picker.ButtonGroup2->Items(1).Caption, "AC Zoom Out");
    EXPECT_EQ(picker.ButtonGroup2->Items(1).ImageIndex, 554);
    EXPECT_EQ(picker.ButtonGroup2->Items(2).ImageIndex, 0);
    // 109 entries: usages 0x66 to 0xA4 give 63 and 0xB0 to 0xDD give 46.
    EXPECT_EQ(picker.ButtonGroup1->ItemCount(), 109);
    EXPECT_EQ(picker.ButtonGroup1->Items(87).Caption, "Keypad &&");
}

// Captions the language file sets come from it, and those it lacks show the lookup's fallback.
TEST_F(Picker, CaptionsComeFromTheLanguageAndTheKeysFromTheirUsages) {
    TFuncSel picker(form_.get(), form_.get(), nullptr, 0);
    EXPECT_EQ(picker.Caption(), "Choose");
    EXPECT_EQ(picker.TabSheet1->Caption(), "Keyboard Keys");
    EXPECT_EQ(picker.Button168->Caption(), "OK");
    EXPECT_EQ(dynamic_cast<TControl*>(picker.FindComponent("Label26"))->Caption(), "Group:");
    EXPECT_EQ(dynamic_cast<TControl*>(picker.FindComponent("Label27"))->Caption(), "Group:");
    EXPECT_EQ(picker.TabSheet2->Caption(), "Lng Error!");  // a text the file lacks
    EXPECT_EQ(picker.Button10->Caption(), "Disable Key");
    EXPECT_EQ(dynamic_cast<TControl*>(picker.FindComponent("Button13"))->Caption(), "Play");
    // 106 key buttons: every usage 0x04 to 0x65 and the eight modifiers.
    int keys = 0;
    for (int usage = 0; usage < 256; ++usage) {
        TButton* key = KeyButton(picker, usage);
        // 0x04 to 0x65 is 98 usages; with the eight from 0xE0 to 0xE7 that makes the 106 buttons
        // counted below.
        const bool expected = (usage >= 0x04 && usage <= 0x65) || (usage >= 0xE0 && usage <= 0xE7);
        EXPECT_EQ(key != nullptr, expected) << usage;
        keys += key != nullptr ? 1 : 0;
    }
    EXPECT_EQ(keys, 106);
    EXPECT_EQ(KeyButton(picker, 0x24)->Caption(), "7 &&");
    EXPECT_EQ(KeyButton(picker, 0x2A)->Caption(), "BackSpace");
    EXPECT_EQ(KeyButton(picker, 0x04)->Caption(), "A");
    // Laid out as a keyboard: Q above A above Z, Esc at the top left.
    EXPECT_LT(KeyButton(picker, 0x14)->Top(), KeyButton(picker, 0x04)->Top());
    EXPECT_LT(KeyButton(picker, 0x04)->Top(), KeyButton(picker, 0x1D)->Top());
    EXPECT_LT(KeyButton(picker, 0x29)->Top(), KeyButton(picker, 0x35)->Top());
    EXPECT_LE(KeyButton(picker, 0x29)->Left(), KeyButton(picker, 0x35)->Left());
    // Centred on the screen, at the designed size.
    EXPECT_EQ(picker.ClientWidth(), 1036);
    EXPECT_EQ(picker.ClientHeight(), 545);
    // Centred on a 1920 by 1080 screen, the size these tests expect.
    EXPECT_EQ(picker.Left(), (1920 - picker.Width()) / 2);
    EXPECT_EQ(picker.Top(), (1080 - picker.Height()) / 2);
}

// Edit1 judges each change. A valid time enables Button168 and colours the text one way; an
// invalid one disables Button168 and colours the text another.
TEST_F(Picker, TheFreeDelayTakesOnlyTimesItCanWrite) {
    TFuncSel picker(form_.get(), form_.get(), nullptr, 2);
    picker.Show();
    QApplication::setActiveWindow(picker.Widget());
    TEdit* edit = picker.Edit1;
    EXPECT_EQ(edit->Text(), "1000");
    EXPECT_EQ(edit->Font().Color(), clWindowText);  // unjudged until the first change
    EXPECT_TRUE(picker.Button168->Enabled());
    struct DelayCase {
        const char* Text;
        bool Valid;
    };
    // Empty counts as 20 ms; pasted text that is no number, or too large, is
    // shown invalid and never taken.
    for (const DelayCase& c :
         {DelayCase{"", true}, DelayCase{"1", true}, DelayCase{"16777215", true},
          DelayCase{"0", false}, DelayCase{"16777216", false}, DelayCase{"12a", false},
          DelayCase{"-5", false}, DelayCase{"99999999999", false}, DelayCase{" 7", false}}) {
        edit->SetText(c.Text);
        EXPECT_EQ(picker.Button168->Enabled(), c.Valid) << c.Text;
        // Valid times run from 1 to 16777215, the largest value three bytes hold. 0, 16777216,
        // signs, letters, spaces and overlong numbers all fail.
        EXPECT_EQ(edit->Font().Color(), c.Valid ? TColor(0x008000) : TColor(0x0000FF)) << c.Text;
    }
    // Typing: digits up to eight characters and Backspace; nothing else.
    edit->SetText("");
    edit->SetFocus();
    // Non-digits are dropped and input stops at eight characters, so 12.3x4567890 becomes
    // 12345678.
    QTest::keyClicks(edit->Widget(), "12.3x4567890");
    EXPECT_EQ(edit->Text(), "12345678");
    QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "1234567");
}

// For each way of leaving, types 2500 over the selected 1000, leaves the field, then presses
// Button168. 2500 is 0x09C4, so the bytes become 22, 0xC4, 0x09, 0.
TEST_F(Picker, ATypedDelaySurvivesEachWayOfLeavingItsField) {
    struct Leave {
        const char* Way;
        bool FocusMoves;  // Enter, and a tab shown again, leave it with the field
        std::function<void(TFuncSel&)> Do;
    };
    const Leave ways[] = {
        {"Tab", true, [](TFuncSel& p) { QTest::keyClick(p.Edit1->Widget(), Qt::Key_Tab); }},
        {"Enter", false, [](TFuncSel& p) { QTest::keyClick(p.Edit1->Widget(), Qt::Key_Return); }},
        {"another control", true, [](TFuncSel& p) { p.ComboBox13->SetFocus(); }},
        {"another tab and back", false,
         [](TFuncSel& p) {
             ClickTab(p.PageControl1, p.TabSheet1);
             ClickTab(p.PageControl1, p.TabSheet4);
         }},
    };
    for (const Leave& leave : ways) {
        Bytes bytes = kBefore;
        Pick(bytes, 2, [&](TFuncSel& picker) {
            // TabSheet4 is shown by hand, since the picker opens on TabSheet1 even in mode 2.
            picker.PageControl1->SetActivePage(picker.TabSheet4);
            QApplication::setActiveWindow(picker.Widget());
            picker.Edit1->SetFocus();
            picker.Edit1->SelectAll();
            QTest::keyClicks(picker.Edit1->Widget(), "2500");
            leave.Do(picker);
            EXPECT_EQ(picker.Edit1->Focused(), !leave.FocusMoves) << leave.Way;
            EXPECT_EQ(picker.Edit1->Text(), "2500") << leave.Way;
            Press(picker.Button168);
        });
        EXPECT_EQ(bytes, (Bytes{22, 0xC4, 0x09, 0})) << leave.Way;
    }
}

// Hovering is simulated by sending an enter event straight to the consumer list. Focus is put on
// RadioButton4 first, so the check shows that the event moved it.
TEST_F(Picker, TheMouseMovingIntoTheConsumerListGivesItTheFocus) {
    TFuncSel picker(form_.get(), form_.get(), nullptr, 0);
    picker.PageControl1->SetActivePage(picker.TabSheet2);
    picker.Show();
    QApplication::setActiveWindow(picker.Widget());
    picker.RadioButton4->Widget()->setFocus();
    EXPECT_FALSE(picker.ButtonGroup2->Focused());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(picker.ButtonGroup2->Widget(), &enter);
    EXPECT_TRUE(picker.ButtonGroup2->Focused());
}

TEST_F(Picker, TheProgramsOwnModalLoopEndsWithAChoiceOrTheCloseBox) {
    // Qt's modal loop instead of the scripted answers: the picker acts from a
    // timer inside the loop, as a user's click would.
    ModalService* scripted = SetModalService(nullptr);
    Bytes bytes = kBefore;
    // A zero-delay timer fires only once the modal loop runs, when FuncSel points at the open
    // picker. Button131 in mode 1 writes type 7 with b1 set to 1 and keeps b2 and b3.
    QTimer::singleShot(0,
                       [] { static_cast<TButton*>(FuncSel->FindComponent("Button131"))->Click(); });
    EXPECT_TRUE(form_->PickKeyFunction(bytes.data(), 1));
    EXPECT_EQ(bytes, (Bytes{7, 1, 0x77, 0x88}));
    EXPECT_EQ(FuncSel, nullptr);
    // Closing with no choice returns false and leaves the bytes as the first pick set them.
    QTimer::singleShot(0, [] { FuncSel->Close(); });
    EXPECT_FALSE(form_->PickKeyFunction(bytes.data(), 1));
    EXPECT_EQ(bytes, (Bytes{7, 1, 0x77, 0x88}));
    SetModalService(scripted);
}

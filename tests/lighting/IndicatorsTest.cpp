// The indicator editor: records to the controls, each control's change into
// the block, Apply and the action uploads on the wire, and the LED labels
// through a change of language.
#include <cstring>
#include <functional>

#include "FuncSelect.h"
#include "IndicatorRecord.h"
#include "KeyTableWalker.h"
#include "LedSelect.h"
#include "LightingEditorsFixture.h"
#include "ProtocolCodes.h"

namespace {

// Offset in the lighting block of byte `field` of indicator i's record (0 CAPS, 1 SCROLL, 2 NUM).
// Callers index with at(), so an offset past the block throws instead of reading beyond it.
std::size_t Record(int i, std::size_t field) {
    return lighting::IndicatorRecord(i) + field;
}

// Simulator settings whose hardware description comes from a default variant with only the kind of
// switch LED changed. This lets a test connect to a keyboard with or without switch LEDs.
kbdsim::SimConfig WithSwitchLeds(kbdsim::SwitchLeds leds) {
    kbdsim::SimConfig config;
    kbdsim::HwVariant variant;
    variant.leds = leds;
    config.model.hwConfig = kbdsim::BuildHwConfigImage(variant);
    return config;
}

// Gives these tests a suite name of their own; setup and helpers all come from the lighting
// editors fixture.
class Indicators : public LightingEditorsFixture {};

}  // namespace

TEST_F(Indicators, RecordsShowOnTheirControls) {
    TMainForm& form = Connected();
    // The chain of reads brought the keyboard's own records.
    EXPECT_EQ(form.LightingBlock, DeviceLighting());
    // Before any block is given, the controls already show the records read at connect: SCROLL on,
    // and NUM on effect 3 with a blue colour.
    EXPECT_TRUE(form.Indicators[1].On->Checked());
    EXPECT_TRUE(form.Indicators[2].Effects[3]->Checked());
    EXPECT_EQ(form.Indicators[2].Swatch->Canvas()->Pixel(0, 0), RGB(0, 0, 255));
    LightingBlock block = DeviceLighting();
    // CAPS: on, switch LED, fixed colour; SCROLL: WS2812 LED 30, following
    // the effect, flashing; NUM: off, source bits 3, an effect no button has.
    block.at(Record(1, 0)) = 0x01 | 0x04 | 0x08 | (2 << 4);
    // The kWsLed byte holds the WS2812 LED number that the label shows.
    block.at(Record(1, indicator::kWsLed)) = 30;
    block.at(Record(2, 0)) = 0x06 | (5 << 4);
    GiveLighting(form, block);

    // CAPS's record is left as the device sent it, so these checks cover a switch-LED record as
    // shown.
    const auto& caps = form.Indicators[0];
    EXPECT_TRUE(caps.On->Checked());
    EXPECT_TRUE(caps.SwitchLed->Checked());
    EXPECT_FALSE(caps.Follow->Checked());
    EXPECT_TRUE(caps.Effects[3]->Checked());
    EXPECT_EQ(caps.Swatch->Canvas()->Pixel(0, 0), RGB(255, 255, 255));
    // A switch-LED label is text 88 followed by the record's column, a colon and its row.
    EXPECT_EQ(caps.LedLabel->Caption(),
              Text(88) + std::to_string(block.at(Record(0, indicator::kColumn))) + ":" +
                  std::to_string(block.at(Record(0, indicator::kRow))));
    const auto& scroll = form.Indicators[1];
    // Source bits 0x04 show as the WS2812 button, and the label becomes text 94 followed by the
    // LED number.
    EXPECT_TRUE(scroll.Ws2812->Checked());
    EXPECT_TRUE(scroll.Follow->Checked());
    EXPECT_TRUE(scroll.Effects[2]->Checked());
    EXPECT_EQ(scroll.LedLabel->Caption(), Text(94) + "30");
    const auto& num = form.Indicators[2];
    // NUM's on bit is clear, and its source bits 0x06 also show as the WS2812 button.
    EXPECT_FALSE(num.On->Checked());
    EXPECT_TRUE(num.Ws2812->Checked());
    EXPECT_TRUE(num.Effects[3]->Checked());  // as the block before left it
    // Showing wrote back what it showed and nothing else.
    EXPECT_EQ(form.LightingBlock, block);

    // Apply: source and effect from the buttons, the rest as the record holds.
    recorder_->Clear();
    Press(num.Apply);
    // The frame goes out through the message loop, so the test pumps until exactly one
    // set-indicator frame is seen. The ASSERT keeps the [0] below in range.
    ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
    const SentFrame frame = SentWith(CMD_SET_INDICATOR)[0];
    // Byte 1 of the frame is the indicator index, 2 for NUM, and the record follows from byte 2.
    EXPECT_EQ(frame[1], 2);
    EXPECT_EQ(frame[2], 0x02 | (3 << 4));  // WS2812 written as bit 1, effect 3, off
    // Frame bytes 2 to 10 are the nine-byte record, and the form's block holds the same bytes. So
    // Apply stores the byte 0 it sends (0x32 here) back into the block.
    EXPECT_TRUE(std::equal(frame.begin() + 2, frame.begin() + 11,
                           form.LightingBlock.begin() + static_cast<std::ptrdiff_t>(Record(2, 0))));
    // Every frame byte after the record is zero.
    EXPECT_TRUE(
        std::all_of(frame.begin() + 11, frame.end(), [](std::uint8_t b) { return b == 0; }));
    // The simulated keyboard takes the record, and its block ends up equal to the form's.
    EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == form.LightingBlock; }));
}

TEST_F(Indicators, EditsReachTheRecordAndApplySendsIt) {
    TMainForm& form = Connected();
    GiveLighting(form, DeviceLighting());
    const auto& scroll = form.Indicators[1];
    scroll.On->SetChecked(false);
    scroll.Follow->SetChecked(true);
    // Mask 0x09 keeps the on and follow bits. Unchecking On and checking Follow gives 0x08 in the
    // block without Apply.
    EXPECT_EQ(form.LightingBlock.at(Record(1, 0)) & 0x09, 0x08);  // at once
    scroll.Ws2812->SetChecked(true);
    scroll.Effects[1]->SetChecked(true);
    // Checking the WS2812 button switches the label at once to text 94 and the record's LED
    // number.
    EXPECT_EQ(scroll.LedLabel->Caption(), Text(94) + std::to_string(29 + 1));
    const std::uint8_t before = form.LightingBlock.at(Record(1, 0));
    // Mask 0xF6 drops the on and follow bits. What remains, 0x30, is source 0 with effect 3: still
    // the device's values, although WS2812 and effect 1 are now checked.
    EXPECT_EQ(before & 0xF6, 3 << 4);  // source and effect wait for Apply

    // With the colour dialog cancelled, the record's red byte stays 0.
    modal_.CancelColor();
    ClickAt(*scroll.Swatch, 3, 3);
    EXPECT_EQ(form.LightingBlock.at(Record(1, indicator::kRed)), 0);
    modal_.AnswerColor(RGB(10, 20, 30));
    ClickAt(*scroll.Swatch, 3, 3);
    ASSERT_EQ(modal_.Log().size(), 2U);
    // The second dialog opens on the record's current colour, green, because the cancelled one
    // changed nothing.
    EXPECT_EQ(modal_.Log()[1].InitialColor, RGB(0, 255, 0));
    EXPECT_EQ(scroll.Swatch->Canvas()->Pixel(0, 0), RGB(10, 20, 30));

    recorder_->Clear();
    Press(scroll.Apply);
    ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
    const SentFrame frame = SentWith(CMD_SET_INDICATOR)[0];
    EXPECT_EQ(frame[1], 1);
    // 0x08|0x02|0x10 = 0x1A, which is follow set, on clear, the WS2812 source and effect 1.
    EXPECT_EQ(frame[2], 0x08 | 0x02 | (1 << 4));
    // Frame bytes 3 to 5 are record bytes 1 to 3: the red, green and blue just chosen.
    EXPECT_EQ(frame[3], 10);
    EXPECT_EQ(frame[4], 20);
    EXPECT_EQ(frame[5], 30);
    // Apply is enabled again once its frame has gone.
    EXPECT_TRUE(scroll.Apply->Enabled());
    EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == form.LightingBlock; }));
}

TEST_F(Indicators, AWs2812LedIsChosenFromTheNumberPicker) {
    TMainForm& form = Connected();
    const auto& num = form.Indicators[2];
    num.Ws2812->SetChecked(true);
    // Closing the number picker without a choice leaves the record's LED number, 31, on the label.
    modal_.AnswerForm([](TForm& picker) { picker.Close(); });  // no choice
    Press(num.Choose);
    EXPECT_EQ(num.LedLabel->Caption(), Text(94) + "31");
    std::vector<std::string> offered;
    // Collects every button caption the picker offers and clicks the one reading "17".
    modal_.AnswerForm([&](TForm& picker) {
        TButton* seventeen = nullptr;
        for (int i = 0; i < picker.ControlCount(); ++i) {
            if (auto* button = dynamic_cast<TButton*>(picker.Controls(i))) {
                offered.push_back(button->Caption());
                seventeen = button->Caption() == "17" ? button : seventeen;
            }
        }
        // An ASSERT inside the lambda returns only from the lambda, though the failure is still
        // recorded.
        ASSERT_NE(seventeen, nullptr);
        ClickAt(*seventeen, 5, 5);
    });
    Press(num.Choose);
    EXPECT_EQ(offered.size(), 32U);  // 0 .. 31
    EXPECT_EQ(offered.back(), "31");
    EXPECT_EQ(num.LedLabel->Caption(), Text(94) + "17");
    // The choice is written to the record's kWsLed byte at once, before Apply.
    EXPECT_EQ(form.LightingBlock.at(Record(2, indicator::kWsLed)), 17);
    recorder_->Clear();
    Press(num.Apply);
    ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
    // The record starts at frame byte 2, so field f is at 2 + f.
    EXPECT_EQ(SentWith(CMD_SET_INDICATOR)[0][2 + indicator::kWsLed], 17);
    EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == form.LightingBlock; }));
}

TEST_F(Indicators, WithoutTheKeyboardApplyAndUploadSendNothing) {
    TMainForm& form = Unconnected();
    LightingBlock block = DeviceLighting();
    GiveLighting(form, block);
    form.Indicators[0].Ws2812->SetChecked(true);
    form.Indicators[0].Effects[2]->SetChecked(true);
    // Without a connection, Apply and Upload each show message text 211 instead of sending.
    Press(form.Indicators[0].Apply);
    Press(form.IndicatorActions[2].Upload);
    EXPECT_EQ(modal_.BoxTexts(), (std::vector<std::string>{Text(211), Text(211)}));
    EXPECT_EQ(form.LightingBlock, block);  // the source and effect bits included
    EXPECT_TRUE(recorder_->Sent().empty());
    // Upload is left enabled after the refused upload.
    EXPECT_TRUE(form.IndicatorActions[2].Upload->Enabled());
}

TEST_F(Indicators, WithoutSwitchLedsEveryIndicatorShowsOnAWs2812Led) {
    TMainForm& form = Connected(WithSwitchLeds(kbdsim::SwitchLeds::None));
    LightingBlock block = DeviceLighting();
    // 0x05 is the on bit with source bits 0x04.
    block.at(Record(0, 0)) = 0x01 | 0x04;  // a keyboard's other source value
    block.at(Record(1, 0)) = 0x01;         // a switch LED it does not have
    GiveLighting(form, block);
    // On a keyboard without switch LEDs, showing forces every record's source bits to 0x02 in the
    // block, disables the switch-LED button and checks WS2812.
    for (int i = 0; i < indicator::kCount; ++i) {
        EXPECT_EQ(form.LightingBlock.at(Record(i, 0)) & indicator::kSourceBits, 0x02) << i;
        EXPECT_FALSE(form.Indicators[i].SwitchLed->Enabled());
        EXPECT_TRUE(form.Indicators[i].Ws2812->Checked());
    }
    recorder_->Clear();
    Press(form.Indicators[1].Apply);
    ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
    // Apply sends the forced 0x02 source.
    EXPECT_EQ(SentWith(CMD_SET_INDICATOR)[0][2] & indicator::kSourceBits, 0x02);

    // A keyboard with switch LEDs gives the buttons back.
    TMainForm& other = Connected();
    // The second connection uses the default hardware, which has switch LEDs, so the button is
    // enabled on that form.
    GiveLighting(other, DeviceLighting());
    EXPECT_TRUE(other.Indicators[0].SwitchLed->Enabled());
}

// Records with every bit set, on keyboards of each kind of switch LED:
// shown and applied with a source and an effect the keyboard knows, and
// nothing of the block outside the indicator records changes.
TEST_F(Indicators, MalformedRecordsOnEveryKindOfSwitchLed) {
    // One pass for each kind of switch LED, each on its own connection.
    for (const auto leds : {kbdsim::SwitchLeds::Rgb, kbdsim::SwitchLeds::SingleColour,
                            kbdsim::SwitchLeds::SingleColour8Bit, kbdsim::SwitchLeds::None}) {
        // The kind is traced as its integer value so that a failure names its pass.
        SCOPED_TRACE(static_cast<int>(leds));
        TMainForm& form = Connected(WithSwitchLeds(leds));
        LightingBlock block = DeviceLighting();
        // Sets every byte of the three records to 0xFF, treating the records as contiguous from
        // CAPS's.
        std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(lighting::IndicatorRecord(0)),
                    3 * lighting::kIndicatorRecordSize, 0xFF);
        GiveLighting(form, block);
        recorder_->Clear();
        for (const auto& c : form.Indicators) {
            // With every source bit set, each label shows the WS2812 form with LED 255, and each
            // indicator's Apply is pressed.
            EXPECT_EQ(c.LedLabel->Caption(), Text(94) + "255");
            Press(c.Apply);
        }
        ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 3; }));
        for (const SentFrame& frame : SentWith(CMD_SET_INDICATOR)) {
            // Source bits become kWs2812Source on every kind of switch LED. The all-ones effect
            // matches no button, so effect 3 is sent. The on and follow bits stay set, giving
            // 0x09.
            EXPECT_EQ(frame[2] & indicator::kSourceBits, indicator::kWs2812Source);
            EXPECT_EQ(frame[2] >> indicator::kEffectShift, 3);  // the button the block before chose
            EXPECT_EQ(frame[2] & (indicator::kOnBit | indicator::kFollowBit), 0x09);
        }
        for (std::size_t i = 0; i < block.size(); ++i) {
            // Only the range from CAPS's record up to the end of NUM's, [IndicatorRecord(0),
            // IndicatorRecord(3)), may change.
            if (i < lighting::IndicatorRecord(0) || i >= lighting::IndicatorRecord(3)) {
                ASSERT_EQ(form.LightingBlock[i], block[i]) << "byte " << i;
            }
        }
        EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == form.LightingBlock; }));
    }
}

TEST_F(Indicators, ActionFunctionsAreClearedShownAndUploaded) {
    TMainForm& form = Connected();
    LightingBlock block = DeviceLighting();
    // NUM's action record: byte 0 enables it, and the lit and dark slots each hold a four-byte key
    // function.
    const std::size_t action = lighting::IndicatorAction(2);
    block.at(action) = 1;
    // The lit slot holds a plain key, with code 0x04 in its second byte.
    block.at(action + indicator::kLitFunction) = KF_KEY;
    block.at(action + indicator::kLitFunction + 1) = 0x04;  // A
    block.at(action + indicator::kDarkFunction) = KF_BKL_TOGGLE;
    GiveLighting(form, block);
    const auto& num = form.IndicatorActions[2];
    EXPECT_TRUE(num.Enabled->Checked());
    std::string lit;
    std::string dark;
    KeyFunction function{KF_KEY, 0x04, 0, 0};
    // Captions are compared with the form's own description of the same function rather than with
    // fixed text.
    form.KeyFunctionDescription(&function, 1, lit);
    function = KeyFunction{KF_BKL_TOGGLE, 0, 0, 0};
    form.KeyFunctionDescription(&function, 1, dark);
    EXPECT_EQ(num.Lit->Caption(), lit);
    EXPECT_EQ(num.Dark->Caption(), dark);

    // A middle click leaves the whole block untouched.
    ClickAt(*num.Lit, 5, 5, mbMiddle);  // changes nothing
    EXPECT_EQ(form.LightingBlock, block);
    // A right click zeroes the dark slot's four bytes, and its caption becomes the description of
    // an all-zero function.
    ClickAt(*num.Dark, 5, 5, mbRight);  // clears the function
    std::string empty;
    function = KeyFunction{};
    form.KeyFunctionDescription(&function, 1, empty);
    EXPECT_EQ(num.Dark->Caption(), empty);
    EXPECT_TRUE(std::all_of(&form.LightingBlock.at(action + indicator::kDarkFunction),
                            &form.LightingBlock.at(action + indicator::kDarkFunction) + 4,
                            [](std::uint8_t b) { return b == 0; }));
    // A left click opens the key-function picker in its trigger mode on the
    // function itself.
    int mode = -1;
    // The key is found among the unnamed buttons on the picker's first tab by Tag 0x05. If no such
    // button exists, the test fails.
    modal_.AnswerForm([&](TForm& shown) {
        auto& picker = dynamic_cast<TFuncSel&>(shown);
        mode = picker.Mode;
        for (int i = 0; i < picker.TabSheet1->ControlCount(); ++i) {
            auto* button = dynamic_cast<TButton*>(picker.TabSheet1->Controls(i));
            if (button != nullptr && button->Name().empty() && button->Tag() == 0x05) {
                ClickAt(*button, 3, 3);
                return;
            }
        }
        ADD_FAILURE() << "no key B";
    });
    ClickAt(*num.Lit, 5, 5);
    // The picker opened in mode 1, and the clicked key is stored in the lit slot as KF_KEY with
    // code 0x05.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(form.LightingBlock.at(action + indicator::kLitFunction), KF_KEY);
    EXPECT_EQ(form.LightingBlock.at(action + indicator::kLitFunction + 1), 0x05);
    function = KeyFunction{KF_KEY, 0x05, 0, 0};
    form.KeyFunctionDescription(&function, 1, lit);
    EXPECT_EQ(num.Lit->Caption(), lit);
    // Unchecking Enabled clears byte 0 at once.
    num.Enabled->SetChecked(false);
    EXPECT_EQ(form.LightingBlock.at(action), 0);

    recorder_->Clear();
    Press(num.Upload);
    // The upload is sent before Press returns, so no pumping is needed.
    const std::vector<SentFrame> sent = SentWith(CMD_WRITE_INDICATOR_ACTION);
    ASSERT_EQ(sent.size(), 1U);
    // Byte 1 carries the action record size and byte 2 the index, 2 for NUM.
    EXPECT_EQ(sent[0][1], lighting::kIndicatorActionSize);
    EXPECT_EQ(sent[0][2], 2);
    EXPECT_TRUE(num.Upload->Enabled());
    // The simulated keyboard's block matches immediately.
    EXPECT_EQ(DeviceLighting(), form.LightingBlock);
}

TEST_F(Indicators, ChangeOfLanguageKeepsTheChosenLedInTheLabels) {
    TMainForm& form = Unconnected();
    // Before any block is shown, the CAPS label is text 88 alone.
    EXPECT_EQ(form.Indicators[0].LedLabel->Caption(), Text(88));  // until first shown
    LightingBlock block = DeviceLighting();
    // NUM gets the WS2812 source bit with LED 17.
    block.at(Record(2, 0)) |= 0x02;
    block.at(Record(2, indicator::kWsLed)) = 17;
    GiveLighting(form, block);
    const std::string english = Text(94);
    // Loading the language rebuilds the labels from the new texts but keeps the chosen LED in
    // each.
    form.LoadLanguageFile("简体中文");
    const std::string caps = form.Indicators[0].LedLabel->Caption();
    // rfind at position 0 tests that the caption starts with the new text 88. The greater length
    // shows that the column and row are still appended.
    EXPECT_EQ(caps.rfind(form.LookupText(88), 0), 0U);
    EXPECT_GT(caps.size(), form.LookupText(88).size());
    EXPECT_EQ(form.Indicators[2].LedLabel->Caption(), form.LookupText(94) + "17");
    EXPECT_NE(form.LookupText(94), english);  // the texts did change
}

namespace {

// Where the records lie in the lighting block, by indicator (CAPS, SCROLL,
// NUM): the light records from 51 and the action records from 334, 9 bytes
// each.
constexpr std::size_t kRecordAt[] = {51, 60, 69};
constexpr std::size_t kActionAt[] = {334, 343, 352};

// A block whose indicator records are all off, on a switch LED, following
// nothing, with effect 0 and no colour, and whose actions are all off with
// a function in both slots.
LightingBlock PlainIndicators(LightingBlock block) {
    // Zeroes each record: off, source 0 (switch LED), no follow, effect 0 and a black colour.
    for (const std::size_t at : kRecordAt) {
        std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(at), 9, 0);
    }
    for (const std::size_t at : kActionAt) {
        // Byte 0 is off, bytes 1 to 4 are KF_KEY with 0x04, and bytes 5 to 8 are KF_KEY with 0x06.
        // Each case's expected result is a difference from these bytes.
        const std::uint8_t action[9] = {0, KF_KEY, 0x04, 0, 0, KF_KEY, 0x06, 0, 0};
        std::copy(std::begin(action), std::end(action),
                  block.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return block;
}

// True when group is the control itself or one of its parents. A null group gives false, because
// the walk stops before reaching null.
bool Within(const TControl* control, const TControl* group) {
    for (const TControl* at = control; at != nullptr; at = at->Parent()) {
        if (at == group) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Every control of an indicator, on each of the three, changes its own
// record as the layout says, and Apply sends that record under its own
// index; every other byte of the block, here and on the keyboard, stays.
TEST_F(Indicators, EachIndicatorsControlsReachItsOwnRecordOnly) {
    TMainForm& form = Connected();
    std::vector<KeyCell> keys;
    // The keys of the hardware table at scale 1, less those the form hides, are the ones the LED
    // picker shows.
    for (const KeyCell& key : KeyTableCells(form.HwConfigImage, 1.0F)) {
        if (!form.IsHiddenKey(key.KeyNumber)) {
            keys.push_back(key);
        }
    }
    // The twenty-first shown key is used, and the ASSERT keeps that index in range.
    ASSERT_GT(keys.size(), 20U);
    const KeyCell& key = keys[20];
    // Each case acts on one indicator's controls (Do), then edits the expected record starting
    // from the plain baseline (Expect).
    struct Case {
        const char* What;
        std::function<void(const TMainForm::IndicatorControls&)> Do;
        std::function<void(std::uint8_t* record)> Expect;
    };
    const Case cases[] = {
        {"on", [](const auto& c) { c.On->SetChecked(true); }, [](std::uint8_t* r) { r[0] = 0x01; }},
        {"follow", [](const auto& c) { c.Follow->SetChecked(true); },
         [](std::uint8_t* r) { r[0] = 0x08; }},
        {"effect 2 on a WS2812 LED",
         [](const auto& c) {
             // Expected byte 0 is 0x02 | (2 << 4) = 0x22.
             c.Ws2812->SetChecked(true);
             c.Effects[2]->SetChecked(true);
         },
         [](std::uint8_t* r) { r[0] = 0x22; }},
        {"colour",
         [&](const auto& c) {
             modal_.AnswerColor(RGB(0x11, 0x22, 0x33));
             ClickAt(*c.Swatch, 3, 3);
         },
         [](std::uint8_t* r) {
             r[1] = 0x11;
             r[2] = 0x22;
             r[3] = 0x33;
         }},
        {"WS2812 LED 17",
         [&](const auto& c) {
             c.Ws2812->SetChecked(true);
             modal_.AnswerForm([](TForm& picker) {
                 for (int i = 0; i < picker.ControlCount(); ++i) {
                     auto* button = dynamic_cast<TButton*>(picker.Controls(i));
                     if (button != nullptr && button->Caption() == "17") {
                         ClickAt(*button, 5, 5);
                     }
                 }
             });
             // With WS2812 checked, Choose opens the number picker.
             Press(c.Choose);
         },
         [](std::uint8_t* r) {
             r[0] = 0x02;
             r[4] = 17;
         }},
        {"switch LED",
         [&](const auto& c) {
             modal_.AnswerForm([&](TForm& shown) {
                 for (TImage* image : dynamic_cast<TLedSel&>(shown).KeyImages()) {
                     if (image->Tag() == key.KeyNumber) {
                         ClickAt(*image, 3, 3);
                     }
                 }
             });
             // On the baseline's switch-LED source, Choose opens the LED picker, whose key images
             // are tagged with key numbers.
             Press(c.Choose);
         },
         [&](std::uint8_t* r) {
             // The picked key fills bytes 5 to 8 with its two LED bytes, its column and its row.
             // Byte 0 stays 0.
             r[5] = key.LedFirst;
             r[6] = key.LedSecond;
             r[7] = static_cast<std::uint8_t>(key.Column);
             r[8] = static_cast<std::uint8_t>(key.Row);
         }},
    };
    for (int i = 0; i < indicator::kCount; ++i) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + " of indicator " + std::to_string(i));
            // Each case starts from a fresh baseline, so earlier cases leave nothing behind.
            const LightingBlock before = PlainIndicators(DeviceLighting());
            GiveLighting(form, before);
            const auto& controls = form.Indicators.at(static_cast<std::size_t>(i));
            // What the user sees in the indicator's group is what is used.
            for (TControl* control : std::initializer_list<TControl*>{
                     controls.On, controls.SwitchLed, controls.Ws2812, controls.Follow,
                     controls.Effects[2], controls.Swatch, controls.Choose, controls.Apply}) {
                // Every control under test lies inside its own indicator's group.
                EXPECT_TRUE(Within(control, controls.Group)) << control->Name();
            }
            c.Do(controls);
            recorder_->Clear();
            Press(controls.Apply);
            ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
            LightingBlock expected = before;
            // Writing at kRecordAt[i] also checks the fixed offsets 51, 60 and 69 against where
            // the form keeps the records.
            c.Expect(&expected.at(kRecordAt[i]));
            EXPECT_EQ(form.LightingBlock, expected);
            const SentFrame frame = SentWith(CMD_SET_INDICATOR)[0];
            // The frame's index byte equals the indicator whose controls were used.
            EXPECT_EQ(frame[1], i);
            EXPECT_TRUE(std::equal(frame.begin() + 2, frame.begin() + 11,
                                   expected.begin() + static_cast<std::ptrdiff_t>(kRecordAt[i])));
            // The keyboard's block converges to the expected one, so no other record changed
            // there.
            EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == expected; }));
        }
    }
}

// Likewise the action controls: each reaches its own action record, and its
// upload sends that record under its own index.
TEST_F(Indicators, EachIndicatorsActionControlsReachItsOwnRecordOnly) {
    TMainForm& form = Connected();
    struct Case {
        const char* What;
        std::function<void(const TMainForm::IndicatorActionControls&)> Do;
        std::function<void(std::uint8_t* record)> Expect;
    };
    const Case cases[] = {
        {"enabled", [](const auto& c) { c.Enabled->SetChecked(true); },
         [](std::uint8_t* r) { r[0] = 1; }},
        {"lit function cleared", [](const auto& c) { ClickAt(*c.Lit, 5, 5, mbRight); },
         [](std::uint8_t* r) { r[1] = r[2] = 0; }},
        {"dark function cleared", [](const auto& c) { ClickAt(*c.Dark, 5, 5, mbRight); },
         [](std::uint8_t* r) { r[5] = r[6] = 0; }},
    };
    for (int i = 0; i < indicator::kCount; ++i) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + " of indicator " + std::to_string(i));
            // Every case starts again from the plain baseline.
            const LightingBlock before = PlainIndicators(DeviceLighting());
            GiveLighting(form, before);
            const auto& controls = form.IndicatorActions.at(static_cast<std::size_t>(i));
            for (TControl* control : std::initializer_list<TControl*>{
                     controls.Lit, controls.Dark, controls.Enabled, controls.Upload}) {
                EXPECT_TRUE(Within(control, controls.Group)) << control->Name();
            }
            // Action changes reach the block before any upload.
            c.Do(controls);
            LightingBlock expected = before;
            c.Expect(&expected.at(kActionAt[i]));
            EXPECT_EQ(form.LightingBlock, expected);
            recorder_->Clear();
            Press(controls.Upload);
            const std::vector<SentFrame> sent = SentWith(CMD_WRITE_INDICATOR_ACTION);
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0][2], i);  // the value field names the record
            // In the action upload, the nine-byte record starts at frame byte 8, not at byte 2 as
            // in set-indicator frames.
            EXPECT_TRUE(std::equal(sent[0].begin() + 8, sent[0].begin() + 17,
                                   expected.begin() + static_cast<std::ptrdiff_t>(kActionAt[i])));
            // The keyboard holds the uploaded record as soon as Press returns.
            EXPECT_EQ(DeviceLighting(), expected);
        }
    }
}

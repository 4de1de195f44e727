// The WS2812 group editor: records to the controls, LEDs moved between the
// lists, groups stored and written, and records from the keyboard that do
// not hold what they should.
#include <algorithm>

#include "LightingEditorsFixture.h"
#include "ProtocolCodes.h"
#include "WsGroupRecord.h"

namespace {

using wsgroup::At;

std::vector<std::string> Numbers(std::initializer_list<int> numbers) {
    std::vector<std::string> texts;
    for (int n : numbers) {
        texts.push_back(std::to_string(n));
    }
    return texts;
}

std::vector<std::string> Range(int first, int last, std::initializer_list<int> without = {}) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n) {
        if (std::find(without.begin(), without.end(), n) == without.end()) {
            texts.push_back(std::to_string(n));
        }
    }
    return texts;
}

// A block whose group g lists `leds`.
void ListLeds(LightingBlock& block, int g, std::initializer_list<int> leds) {
    std::fill_n(&block.at(At(g, wsgroup::kLedList)), wsgroup::kMaxLeds, wsgroup::kNoLed);
    int i = 0;
    for (int led : leds) {
        block.at(At(g, wsgroup::kLedList) + static_cast<std::size_t>(i++)) =
            static_cast<std::uint8_t>(led);
    }
    block.at(At(g, wsgroup::kLedCount)) = static_cast<std::uint8_t>(leds.size());
}

class Ws2812Groups : public LightingEditorsFixture {};

}  // namespace

TEST(WsGroupRecord, StoringAListKeepsToTheThirtyTwoEntries) {
    struct Case {
        const char* What;
        std::vector<int> Numbers;
        std::vector<int> Stored;
    } cases[] = {
        {"in order", {4, 2, 9}, {4, 2, 9}},
        {"32 and above skipped, not ending the list", {1, 32, 40, 255, 3, -1}, {1, 3}},
        {"31 is an LED", {31}, {31}},
        {"duplicates as listed", {5, 5}, {5, 5}},
    };
    for (const Case& c : cases) {
        LightingBlock block{};
        block.fill(0xA5);
        const LightingBlock before = block;
        wsgroup::StoreLedList(block, 3, c.Numbers);
        EXPECT_EQ(wsgroup::ListedLeds(block, 3), c.Stored) << c.What;
        EXPECT_EQ(block.at(At(3, wsgroup::kLedList) + c.Stored.size()), wsgroup::kNoLed) << c.What;
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (i < At(3, wsgroup::kLedCount) || i >= At(3, wsgroup::kColours)) {
                ASSERT_EQ(block[i], before[i]) << c.What << " byte " << i;
            }
        }
    }
    // More than 32 listed: the first 32 are kept and counted.
    LightingBlock block{};
    std::vector<int> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(i % 32);
    }
    wsgroup::StoreLedList(block, 0, many);
    EXPECT_EQ(block.at(At(0, wsgroup::kLedCount)), 32);
    EXPECT_EQ(block.at(At(0, wsgroup::kLedList) + 31), 31);
    EXPECT_EQ(block.at(At(1, 0)), 0);  // the next group is untouched
    EXPECT_TRUE(wsgroup::ListedLeds(block, -1).empty());
    EXPECT_TRUE(wsgroup::ListedLeds(block, 4).empty());
    EXPECT_EQ(wsgroup::LedNumber("17"), 17);
    EXPECT_EQ(wsgroup::LedNumber("x"), 0);
    EXPECT_EQ(wsgroup::LedNumber("3a"), 0);
}

TEST_F(Ws2812Groups, ShowsTheSelectedGroupAndTheLedsNoGroupLists) {
    TMainForm& form = Unconnected();
    EXPECT_EQ(ItemsOf(form.WsLBGroupSel), Numbers({0, 1, 2, 3}));
    EXPECT_EQ(form.WsLBGroupSel->ItemIndex(), 0);
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Range(0, 31));
    EXPECT_TRUE(ItemsOf(form.WsLBGroupLedSel).empty());

    LightingBlock block = DeviceLighting();
    ListLeds(block, 0, {0, 1, 2});
    ListLeds(block, 1, {});
    ListLeds(block, 2, {10, 5});
    ListLeds(block, 3, {});
    block.at(At(0, wsgroup::kEffect)) = 7;
    block.at(At(0, wsgroup::kEnabled)) = 1;
    block.at(At(0, wsgroup::kSpeed)) = 33;
    block.at(At(0, wsgroup::kColourOrder)) = 1;
    block.at(At(0, wsgroup::kBrightness)) = 42;
    block.at(At(0, wsgroup::kColours + 3)) = 0x12;  // slot 1 red
    GiveLighting(form, block);
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({0, 1, 2}));
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Range(3, 31, {5, 10}));
    EXPECT_TRUE(form.RadioButton31->Checked());
    EXPECT_TRUE(form.CheckBox7->Checked());
    EXPECT_EQ(form.WS_Speed->Position(), 33);
    EXPECT_TRUE(form.RadioButton35->Checked());
    EXPECT_FALSE(form.RadioButton34->Checked());
    EXPECT_EQ(form.WS2812_Brightness->Position(), 42);
    EXPECT_EQ(form.Image5->Canvas()->Pixel(0, 0), RGB(0x12, 255, 0));
    EXPECT_EQ(form.Image5->Canvas()->Pixel(48, 48), RGB(0x12, 255, 0));
}

TEST_F(Ws2812Groups, AfterConnectingTheControlsShowTheKeyboardsGroups) {
    TMainForm& form = Connected();
    // Groups 0 and 1 of the simulated keyboard list LEDs 0 .. 7 and 8 .. 15.
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Range(0, 7));
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Range(16, 31));
    EXPECT_TRUE(form.CheckBox7->Checked());
    EXPECT_TRUE(form.RadioButton23->Checked());
    EXPECT_EQ(form.WS2812_Brightness->Position(), 60);
    ClickItem(form.WsLBGroupSel, 1);
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Range(8, 15));
    EXPECT_TRUE(form.RadioButton20->Checked());
    EXPECT_FALSE(form.CheckBox7->Checked());
    EXPECT_TRUE(PumpUntil([&] { return SentWith(CMD_WRITE_WS_GROUP).size() == 1; }));
    EXPECT_EQ(DeviceLighting(), form.LightingBlock);
}

TEST_F(Ws2812Groups, MovesLedsBetweenTheGroupAndTheFreeLeds) {
    TMainForm& form = Connected();
    LightingBlock block = DeviceLighting();
    for (int g = 0; g < 4; ++g) {
        ListLeds(block, g, {});
    }
    ListLeds(block, 0, {7, 40});
    ListLeds(block, 1, {0, 1, 2, 4, 5, 6, 8, 10, 11, 12, 13, 14});
    ListLeds(block, 2, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
    GiveLighting(form, block);
    ASSERT_EQ(ItemsOf(form.WsLBLedSel), Numbers({3, 9}));

    ClickItem(form.WsLBGroupLedSel, 0, true);  // "7" goes between "3" and "9"
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Numbers({3, 7, 9}));
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({40}));
    form.WsLBGroupLedSel->SetItemIndex(0);  // 40 is no LED: it stays
    Press(form.Button53);
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({40}));

    ClickItem(form.WsLBLedSel, 2);
    Press(form.Button52);  // "<": the chosen free LED joins the group
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({40, 9}));
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Numbers({3, 7}));
    Press(form.Button52);  // nothing chosen any more
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Numbers({3, 7}));

    Press(form.Button50);  // "<<": every free LED, in order
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({40, 9, 3, 7}));
    EXPECT_TRUE(ItemsOf(form.WsLBLedSel).empty());
    Press(form.Button51);  // ">>": from the last back, stopping at 40
    EXPECT_EQ(ItemsOf(form.WsLBGroupLedSel), Numbers({40}));
    EXPECT_EQ(ItemsOf(form.WsLBLedSel), Numbers({3, 7, 9}));

    // Writing the group gives the listed LEDs and their count; 40 is left out.
    ClickItem(form.WsLBLedSel, 1, true);
    recorder_->Clear();
    Press(form.Button33);
    ASSERT_EQ(SentWith(CMD_WRITE_WS_GROUP).size(), 1U);
    EXPECT_EQ(wsgroup::ListedLeds(form.LightingBlock, 0), (std::vector<int>{7}));
    EXPECT_EQ(DeviceLighting(), form.LightingBlock);
}

TEST_F(Ws2812Groups, ChangingGroupWritesTheGroupLeftBehindOnce) {
    TMainForm& form = Connected();
    GiveLighting(form, DeviceLighting());
    ClickItem(form.WsLBGroupSel, 1);
    // Group 0 was shown and is written as it stands.
    ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_WRITE_WS_GROUP).size() == 1; }));
    EXPECT_EQ(SentWith(CMD_WRITE_WS_GROUP)[0][2], 0);
    recorder_->Clear();

    ASSERT_EQ(form.CurrentWsGroup, 1);
    form.RadioButton32->SetChecked(true);
    form.WS_Speed->SetPosition(50);
    form.CheckBox7->SetChecked(true);
    form.RadioButton35->SetChecked(true);
    form.WS2812_Brightness->SetPosition(77);
    ClickItem(form.WsLBGroupSel, 3);
    ClickItem(form.WsLBGroupSel, 3);  // the group shown already: nothing
    form.WsLBGroupSel->SetItemIndex(3);
    const std::vector<SentFrame> sent = SentWith(CMD_WRITE_WS_GROUP);
    ASSERT_EQ(sent.size(), 1U);
    const SentFrame& frame = sent[0];
    EXPECT_EQ(frame[1], lighting::kWsGroupSize);
    EXPECT_EQ(frame[2], 1);  // the group left behind
    EXPECT_TRUE(
        std::equal(frame.begin() + 8, frame.begin() + 8 + lighting::kWsGroupSize,
                   form.LightingBlock.begin() + static_cast<std::ptrdiff_t>(lighting::WsGroup(1))));
    EXPECT_EQ(form.LightingBlock.at(At(1, wsgroup::kEffect)), 8);
    EXPECT_EQ(form.LightingBlock.at(At(1, wsgroup::kSpeed)), 50);
    EXPECT_EQ(form.LightingBlock.at(At(1, wsgroup::kEnabled)), 1);
    EXPECT_EQ(form.LightingBlock.at(At(1, wsgroup::kColourOrder)), 1);
    EXPECT_EQ(form.LightingBlock.at(At(1, wsgroup::kBrightness)), 77);
    EXPECT_TRUE(form.WsLBGroupSel->Enabled());
    EXPECT_TRUE(form.Button33->Enabled());
    EXPECT_EQ(DeviceLighting(), form.LightingBlock);
    EXPECT_EQ(form.CurrentWsGroup, 3);
}

TEST_F(Ws2812Groups, WithoutTheKeyboardNothingIsSent) {
    TMainForm& form = Unconnected();
    GiveLighting(form, DeviceLighting());
    form.WsLBGroupLedSel->Items().Clear();
    const LightingBlock before = form.LightingBlock;
    Press(form.Button33);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});
    EXPECT_EQ(form.LightingBlock, before);  // nothing stored

    // A change of group stores the group left behind, silently.
    ClickItem(form.WsLBGroupSel, 2);
    EXPECT_EQ(modal_.BoxTexts().size(), 1U);
    EXPECT_TRUE(recorder_->Sent().empty());
    EXPECT_EQ(form.CurrentWsGroup, 2);
    // An empty list stores count 0 and off, and keeps everything else.
    LightingBlock expected = before;
    expected.at(At(0, wsgroup::kLedCount)) = 0;
    expected.at(At(0, wsgroup::kEnabled)) = 0;
    EXPECT_EQ(form.LightingBlock, expected);
}

TEST_F(Ws2812Groups, ColourSlotTakesTheDialogsColourIntoTheShownGroup) {
    TMainForm& form = Unconnected();
    LightingBlock block = DeviceLighting();
    GiveLighting(form, block);
    modal_.CancelColor();
    ClickAt(*form.Image6, 5, 5);
    EXPECT_EQ(form.LightingBlock, block);
    modal_.AnswerColor(RGB(1, 2, 3));
    ClickAt(*form.Image6, 5, 5);
    ASSERT_EQ(modal_.Log().size(), 2U);
    EXPECT_EQ(modal_.Log()[0].InitialColor, RGB(0, 0, 255));  // slot 2 of the factory group
    block.at(At(0, wsgroup::kColours + 6)) = 1;
    block.at(At(0, wsgroup::kColours + 7)) = 2;
    block.at(At(0, wsgroup::kColours + 8)) = 3;
    EXPECT_EQ(form.LightingBlock, block);
    EXPECT_EQ(form.Image6->Canvas()->Pixel(1, 1), RGB(1, 2, 3));
}

// Records as a faulty keyboard might send them: shown without reading
// outside the record, and written back holding at most 32 LEDs and their
// count. Bytes of the block outside the record never change.
TEST_F(Ws2812Groups, MalformedRecordsAreShownAndWrittenWithinBounds) {
    struct Case {
        const char* What;
        int Group;
        std::size_t Field;
        std::uint8_t Value;
    } cases[] = {
        {"effect 12", 1, wsgroup::kEffect, 12},
        {"count 40", 2, wsgroup::kLedCount, 40},
        {"count 255 in the last group", 3, wsgroup::kLedCount, 255},
        {"brightness 150", 0, wsgroup::kBrightness, 150},
        {"colour order 2", 3, wsgroup::kColourOrder, 2},
        {"duplicate LEDs", 2, wsgroup::kLedList + 1, 16},
    };
    TMainForm& form = Connected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        LightingBlock block = DeviceLighting();
        ListLeds(block, c.Group, {16, 17, 18, 40, 19});
        block.at(At(c.Group, c.Field)) = c.Value;
        // Entries past the count as a keyboard might leave them.
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(At(c.Group, wsgroup::kLedList) + 5),
                  block.begin() + static_cast<std::ptrdiff_t>(At(c.Group, wsgroup::kColours)), 20);
        form.WsLBGroupSel->SetItemIndex(c.Group);
        form.CurrentWsGroup = static_cast<std::uint8_t>(c.Group);
        GiveLighting(form, block);
        if (c.Field == wsgroup::kEffect) {
            for (TRadioButton* button : form.WsEffectButtons) {
                EXPECT_FALSE(button->Checked());
            }
        }
        EXPECT_LE(form.WsLBGroupLedSel->Items().Count(), 32);
        recorder_->Clear();
        Press(form.Button33);
        const std::vector<SentFrame> sent = SentWith(CMD_WRITE_WS_GROUP);
        ASSERT_EQ(sent.size(), 1U);
        const std::uint8_t* record = sent[0].data() + 8;
        const int count = record[wsgroup::kLedCount];
        EXPECT_LE(count, 32);
        for (int i = 0; i < wsgroup::kMaxLeds; ++i) {
            const std::uint8_t led = record[wsgroup::kLedList + static_cast<std::size_t>(i)];
            if (i < count) {
                EXPECT_LT(led, 32) << i;
            } else {
                EXPECT_EQ(led, wsgroup::kNoLed) << i;
            }
        }
        if (c.Field == wsgroup::kEffect) {
            EXPECT_EQ(record[wsgroup::kEffect], 12);  // kept, as no button was chosen
        }
        if (c.Field == wsgroup::kBrightness) {
            EXPECT_EQ(record[wsgroup::kBrightness], 100);
        }
        if (c.Field == wsgroup::kColourOrder) {
            EXPECT_LE(record[wsgroup::kColourOrder], 1);
        }
        const LightingBlock& after = form.LightingBlock;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i < lighting::WsGroup(c.Group) || i >= lighting::WsGroup(c.Group + 1)) {
                ASSERT_EQ(after[i], block[i]) << "byte " << i;
            }
        }
        EXPECT_EQ(DeviceLighting(), form.LightingBlock);
    }
}

namespace {

// Group 2 lies at 118 + 2 x 54 = 226 in the block, group 3 at 280.
constexpr std::size_t kGroup2 = 226;
constexpr std::size_t kGroup3 = 280;

}  // namespace

// Each effect button stands for its own effect number, both ways: the
// record's effect selects it, and storing with it selected writes that
// number, for a group other than the first.
TEST_F(Ws2812Groups, EachEffectButtonIsItsOwnEffectNumber) {
    const std::pair<TRadioButton * TMainForm::*, int> buttons[] = {
        {&TMainForm::RadioButton23, 0}, {&TMainForm::RadioButton19, 1},
        {&TMainForm::RadioButton20, 2}, {&TMainForm::RadioButton21, 3},
        {&TMainForm::RadioButton22, 4}, {&TMainForm::RadioButton29, 5},
        {&TMainForm::RadioButton30, 6}, {&TMainForm::RadioButton31, 7},
        {&TMainForm::RadioButton32, 8}, {&TMainForm::RadioButton33, 9},
    };
    TMainForm& form = Connected();
    ClickItem(form.WsLBGroupSel, 2);
    for (const auto& [member, effect] : buttons) {
        TRadioButton* button = form.*member;
        SCOPED_TRACE(button->Name());
        LightingBlock block = DeviceLighting();
        ListLeds(block, 2, {20});
        block.at(kGroup2 + 3) = static_cast<std::uint8_t>(effect);
        GiveLighting(form, block);
        for (const auto& [other, unused] : buttons) {
            EXPECT_EQ((form.*other)->Checked(), other == member) << (form.*other)->Name();
        }
        block.at(kGroup2 + 3) = static_cast<std::uint8_t>((effect + 1) % 10);
        GiveLighting(form, block);
        button->SetChecked(true);
        recorder_->Clear();
        Press(form.Button33);
        const std::vector<SentFrame> sent = SentWith(CMD_WRITE_WS_GROUP);
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0][2], 2);
        EXPECT_EQ(sent[0][8 + 3], effect);
        EXPECT_EQ(form.LightingBlock.at(kGroup2 + 3), effect);
    }
}

// Each colour slot of a group other than the first reaches its own three
// bytes (slot k at 42 + 3k of the record) and nothing else.
TEST_F(Ws2812Groups, EachColourSlotReachesItsOwnBytes) {
    TMainForm& form = Connected();
    ClickItem(form.WsLBGroupSel, 2);
    TImage* images[] = {form.Image4, form.Image5, form.Image6, form.Image7};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(images[k]->Name());
        const LightingBlock before = DeviceLighting();
        GiveLighting(form, before);
        modal_.AnswerColor(RGB(10 + k, 20 + k, 30 + k));
        ClickAt(*images[k], 5, 5);
        LightingBlock expected = before;
        const std::size_t at = kGroup2 + 42 + 3 * static_cast<std::size_t>(k);
        expected.at(at) = static_cast<std::uint8_t>(10 + k);
        expected.at(at + 1) = static_cast<std::uint8_t>(20 + k);
        expected.at(at + 2) = static_cast<std::uint8_t>(30 + k);
        EXPECT_EQ(form.LightingBlock, expected);
        EXPECT_EQ(images[k]->Canvas()->Pixel(1, 1), RGB(10 + k, 20 + k, 30 + k));
    }
}

// A group's brightness goes out held to 100, even when nothing of the
// controls is stored into it (an empty LED list stores only the count and
// the enabled byte): the value at the limit, one past it, and the largest
// the byte holds.
TEST_F(Ws2812Groups, BrightnessGoesOutHeldToItsMaximum) {
    const std::pair<int, int> cases[] = {{0, 0}, {99, 99}, {100, 100}, {101, 100}, {255, 100}};
    TMainForm& form = Connected();
    ClickItem(form.WsLBGroupSel, 2);
    for (const auto& [brightness, held] : cases) {
        SCOPED_TRACE(brightness);
        LightingBlock block = DeviceLighting();
        ListLeds(block, 2, {});
        block.at(kGroup2 + 4) = static_cast<std::uint8_t>(brightness);
        GiveLighting(form, block);
        EXPECT_EQ(form.WS2812_Brightness->Position(), held);
        EXPECT_EQ(form.LightingBlock.at(kGroup2 + 4), held);
        recorder_->Clear();
        Press(form.Button33);
        const std::vector<SentFrame> sent = SentWith(CMD_WRITE_WS_GROUP);
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0][8 + 4], held);
        EXPECT_EQ(DeviceLighting().at(kGroup2 + 4), held);
    }
}

// The speed field is 16 bits; the bar runs 1 .. 64.
TEST_F(Ws2812Groups, SpeedShowsWithinTheBarsRange) {
    const std::pair<int, int> cases[] = {{1, 1},       {64, 64},     {65, 64},
                                         {0x0101, 64}, {0xFFFF, 64}, {0, 1}};
    TMainForm& form = Unconnected();
    for (const auto& [speed, shown] : cases) {
        LightingBlock block = DeviceLighting();
        block.at(118) = static_cast<std::uint8_t>(speed);
        block.at(119) = static_cast<std::uint8_t>(speed >> 8);
        GiveLighting(form, block);
        EXPECT_EQ(form.WS_Speed->Position(), shown) << speed;
    }
}

// The controls stored into group 3, field by field where the record's
// layout puts them, and every other byte of the block as it was, in the
// window and on the keyboard.
TEST_F(Ws2812Groups, TheLastGroupIsStoredWhereItsLayoutSays) {
    TMainForm& form = Connected();
    LightingBlock before = DeviceLighting();
    ListLeds(before, 3, {20, 21});
    GiveLighting(form, before);
    ClickItem(form.WsLBGroupSel, 3);
    ASSERT_EQ(form.CurrentWsGroup, 3);
    before = form.LightingBlock;  // group 0 stored as it was left
    form.RadioButton30->SetChecked(true);
    form.WS_Speed->SetPosition(65);
    form.CheckBox7->SetChecked(true);
    form.RadioButton35->SetChecked(true);
    form.WS2812_Brightness->SetPosition(101);
    const int free = static_cast<int>(ItemsOf(form.WsLBLedSel).size());
    ASSERT_EQ(form.WsLBLedSel->Items()[free - 1], "31");
    ClickItem(form.WsLBLedSel, free - 1, true);
    recorder_->Clear();
    Press(form.Button33);

    LightingBlock expected = before;
    const std::uint8_t fields[] = {64, 0, 1, 6, 100, 1, 3};  // speed, on, effect, ..., count
    std::copy(std::begin(fields), std::end(fields),
              expected.begin() + static_cast<std::ptrdiff_t>(kGroup3));
    const std::uint8_t leds[] = {20, 21, 31, 0xFF};
    std::copy(std::begin(leds), std::end(leds),
              expected.begin() + static_cast<std::ptrdiff_t>(kGroup3 + 10));
    EXPECT_EQ(form.LightingBlock, expected);
    const std::vector<SentFrame> sent = SentWith(CMD_WRITE_WS_GROUP);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][2], 3);
    EXPECT_TRUE(std::equal(sent[0].begin() + 8, sent[0].begin() + 8 + 54,
                           expected.begin() + static_cast<std::ptrdiff_t>(kGroup3)));
    EXPECT_EQ(DeviceLighting(), expected);
}

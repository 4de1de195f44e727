// The power-off flags and the buzzer settings on the system tab.
#include "ChainFixture.h"

namespace {

using PowerAndBuzzer = ChainFixture;

TEST_F(PowerAndBuzzer, FlagsShowInTheBoxesAndClicksChangeOnlyTheirBit) {
    struct Case {
        std::uint8_t flags;
        bool ticks[6];  // CheckBox11 .. CheckBox16
    };
    TMainForm& form = Start();
    TCheckBox* boxes[] = {form.CheckBox11, form.CheckBox12, form.CheckBox13,
                          form.CheckBox14, form.CheckBox15, form.CheckBox16};
    for (const Case& c : {Case{0x00, {false, false, false, false, false, false}},
                          Case{0x09, {true, false, true, false, false, false}},
                          Case{0x7E, {false, true, true, true, true, true}},
                          Case{0xFF, {true, true, true, true, true, true}},
                          Case{0x84, {false, false, false, false, false, false}}}) {
        LightingBlock block{};
        block[lighting::kPowerOffFlags] = c.flags;
        Feed(form, &TMainForm::OnLightingData, CMD_LIGHTING_DATA, block);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(boxes[i]->Checked(), c.ticks[i]) << int{c.flags} << " box " << 11 + i;
            if (i > 0) {
                EXPECT_EQ(boxes[i]->Enabled(), c.ticks[0]) << int{c.flags} << " box " << 11 + i;
            }
        }
        // Bits 2 and 7 are kept as they came.
        EXPECT_EQ(form.LightingBlock[lighting::kPowerOffFlags], c.flags);
    }
    // Unticking the function keeps the groups' ticks and bits.
    form.CheckBox11->SetChecked(true);
    form.CheckBox13->SetChecked(true);
    form.CheckBox11->SetChecked(false);
    EXPECT_EQ(form.LightingBlock[lighting::kPowerOffFlags], 0x8C);
    EXPECT_TRUE(form.CheckBox13->Checked());
    EXPECT_FALSE(form.CheckBox13->Enabled());
}

TEST_F(PowerAndBuzzer, ApplySendsTheWholeFlagByte) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    recorder_->Clear();
    form.CheckBox11->SetChecked(true);
    form.CheckBox13->SetChecked(true);
    form.CheckBox11->SetChecked(false);
    Press(form.Button49);
    ASSERT_TRUE(PumpUntil([&] { return Sent().size() == 1; }));
    EXPECT_EQ(Sent()[0][0], CMD_SET_POWER_OFF);
    EXPECT_EQ(Sent()[0][1], 0x08);
    EXPECT_EQ(SimAreas().lighting[lighting::kPowerOffFlags], 0x08);
}

TEST_F(PowerAndBuzzer, SettingsArriveWithTheChainAndGoBackWithTheirUnusedBytes) {
    kbdsim::SimConfig config;
    TMainForm& form = StartWith(config);
    sim_->WithModel([](kbdsim::KeyboardModel& m) {
        auto& b = m.Areas().buzzer;
        b = {0xD0, 0x07, 7, 0, 100, 0, 20, 150};  // 2000 Hz, volume 7, 100 ms, 20 ms, 150
        for (std::size_t i = 8; i < b.size(); ++i) {
            b[i] = static_cast<std::uint8_t>(i - 7);
        }
    });
    ConnectKeyboard(form);
    EXPECT_EQ(form.Edit_Freq->Text(), "2000");
    EXPECT_EQ(form.Edit_PlayTime->Text(), "100");
    EXPECT_EQ(form.Edit_PauseTime->Text(), "20");
    EXPECT_EQ(form.Edit_BuffCount->Text(), "150");
    EXPECT_EQ(form.tb_BuzzerVolume->Position(), 7);

    // A reply of another length is not the block.
    const BuzzerBlock held = form.BuzzerBlock;
    SentFrame shorter = Chunks(CMD_BUZZER_DATA, BuzzerBlock{}.data(), 22)[0];
    shorter[1] = 21;
    Asked(form, CMD_BUZZER_DATA);
    form.OnBuzzerData(shorter.data());
    EXPECT_EQ(form.BuzzerBlock, held);
    EXPECT_EQ(form.Edit_Freq->Text(), "2000");

    recorder_->Clear();
    form.Edit_Freq->SetText("3000");
    form.Edit_BuffCount->SetText("9");
    form.tb_BuzzerVolume->SetPosition(13);
    bool onWhileSending = true;
    WhileSending([&] { onWhileSending = form.Button54->Enabled(); });
    Press(form.Button54);
    EXPECT_FALSE(onWhileSending);
    EXPECT_TRUE(form.Button54->Enabled());
    BuzzerBlock expected = held;
    expected[0] = 0xB8;  // 3000
    expected[1] = 0x0B;
    expected[2] = 13;
    expected[7] = 9;
    EXPECT_EQ(form.BuzzerBlock, expected);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Chunks(CMD_WRITE_BUZZER, expected.data(), 22)[0]);
    EXPECT_EQ(SimAreas().buzzer, expected);
}

// A value typed but never left is checked by Apply the same way, so it
// cannot go out cut to its field's width.
TEST_F(PowerAndBuzzer, ApplyChecksEveryFieldBeforeSending) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    recorder_->Clear();
    const BuzzerBlock held = form.BuzzerBlock;
    form.Edit_PauseTime->SetText("300");
    Press(form.Button54);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(679)});
    EXPECT_EQ(form.Edit_PauseTime->Text(), "10");
    EXPECT_EQ(form.BuzzerBlock, held);
    ProcessMessages();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(form.Button54->Enabled());
}

// Each of the five boxes is its own bit of the flags, both ways, and the byte
// it makes is what the keyboard gets.
TEST_F(PowerAndBuzzer, EachBoxIsItsOwnFlagBit) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    const std::pair<TCheckBox * TMainForm::*, std::uint8_t> boxes[] = {
        {&TMainForm::CheckBox12, 0x02}, {&TMainForm::CheckBox13, 0x08},
        {&TMainForm::CheckBox14, 0x10}, {&TMainForm::CheckBox15, 0x20},
        {&TMainForm::CheckBox16, 0x40},
    };
    for (const auto& [member, bit] : boxes) {
        TCheckBox* box = form.*member;
        SCOPED_TRACE(box->Name());
        form.LightingBlock[361] = static_cast<std::uint8_t>(0x01 | bit);
        form.ShowPowerOffFlags();
        for (const auto& [other, unused] : boxes) {
            EXPECT_EQ((form.*other)->Checked(), other == member) << (form.*other)->Name();
        }
        box->SetChecked(false);
        EXPECT_EQ(form.LightingBlock[361], 0x01);
        box->SetChecked(true);
        EXPECT_EQ(form.LightingBlock[361], 0x01 | bit);
        recorder_->Clear();
        Press(form.Button49);
        ASSERT_TRUE(PumpUntil([&] { return Sent().size() == 1; }));
        EXPECT_EQ(Sent()[0][1], 0x01 | bit);
        EXPECT_EQ(SimAreas().lighting[361], 0x01 | bit);
    }
}

// Each buzzer setting reaches its own bytes of the block the keyboard gets
// (little-endian, at the offsets of the block's layout), each at the top of
// its range, and nothing else of the block changes. The keyboard's volume
// comes with a high byte, which the bar's position replaces whole.
TEST_F(PowerAndBuzzer, EachSettingReachesItsOwnBytes) {
    TMainForm& form = StartWith();
    sim_->WithModel([](kbdsim::KeyboardModel& m) {
        m.Areas().buzzer[2] = 0x01;
        m.Areas().buzzer[3] = 0x01;
    });
    ConnectKeyboard(form);
    struct Case {
        TEdit* TMainForm::*Edit;  // none: the volume bar
        const char* Text;
        std::size_t Offset;
        std::vector<std::uint8_t> Bytes;
    } cases[] = {
        {nullptr, "20", 2, {20, 0}},
        {&TMainForm::Edit_Freq, "4000", 0, {0xA0, 0x0F}},
        {&TMainForm::Edit_PlayTime, "5000", 4, {0x88, 0x13}},
        {&TMainForm::Edit_PauseTime, "255", 6, {0xFF}},
        {&TMainForm::Edit_BuffCount, "254", 7, {0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Offset);
        const BuzzerBlock before = SimAreas().buzzer;
        if (c.Edit != nullptr) {
            (form.*c.Edit)->SetText(c.Text);
        } else {
            form.tb_BuzzerVolume->SetPosition(std::stoi(c.Text));
        }
        recorder_->Clear();
        Press(form.Button54);
        BuzzerBlock expected = before;
        std::copy(c.Bytes.begin(), c.Bytes.end(), expected.begin() + static_cast<long>(c.Offset));
        EXPECT_EQ(SimAreas().buzzer, expected);
    }
}

// The volume is 16 bits; its bar runs 0 .. 20.
TEST_F(PowerAndBuzzer, VolumeShowsWithinTheBarsRange) {
    TMainForm& form = Start();
    for (const auto& [volume, shown] : {std::pair{20, 20}, std::pair{21, 20}, std::pair{0x0101, 20},
                                        std::pair{0xFFFF, 20}, std::pair{0, 0}}) {
        form.BuzzerBlock[2] = static_cast<std::uint8_t>(volume);
        form.BuzzerBlock[3] = static_cast<std::uint8_t>(volume >> 8);
        form.ShowBuzzerSettings();
        EXPECT_EQ(form.tb_BuzzerVolume->Position(), shown) << volume;
    }
}

}  // namespace

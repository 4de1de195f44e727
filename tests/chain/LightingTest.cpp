// The lighting block's reply and the switch-LED editor: what a block shows,
// how the controls fit the keyboard's LEDs, and what each setter sends.
#include "ChainFixture.h"

namespace {

using LightingEditor = ChainFixture;

void PutU16(LightingBlock& block, std::size_t at, int value) {
    block[at] = static_cast<std::uint8_t>(value);
    block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST_F(LightingEditor, BlockShowsItsEffectSpeedParameterAndColour) {
    struct Case {
        const char* name;
        int count, effect;
        int max;       // TrackBar4
        int speed;     // TrackBar5
        bool param;    // TrackBar6 and Button24 enabled
        int position;  // TrackBar6
    };
    const Case cases[] = {
        {"built-in effect 14", 15, 14, 22, 40, true, 9},
        {"custom group 0", 15, 15, 22, 33, false, 1},
        {"custom group 7", 15, 22, 22, 44, false, 1},
        {"built-in effect 3", 15, 3, 22, 12, true, 24},
        // Past the last group there is no record: the speed stays as it was.
        {"effect 200", 250, 200, 255, 12, false, 1},
        {"effect 255", 255, 255, 255, 12, false, 1},
    };
    TMainForm& form = Start();
    EXPECT_EQ(form.TrackBar4->Max(), 20);  // until the first block
    EXPECT_EQ(form.TrackBar5->Position(), 15);
    for (const Case& c : cases) {
        LightingBlock block{};
        block[lighting::kEffectCount] = static_cast<std::uint8_t>(c.count);
        block[lighting::kCurrentEffect] = static_cast<std::uint8_t>(c.effect);
        block[lighting::kRed] = 10;
        block[lighting::kGreen] = 20;
        block[lighting::kBlue] = 30;
        PutU16(block, 34, 40);  // built-in effect 14's speed
        block[50] = 9;          // and its parameter
        PutU16(block, lighting::EffectSpeed(3), 12);
        block[lighting::kEffectParams + 3] = 24;
        PutU16(block, 81, 33);   // custom group 0's speed
        PutU16(block, 116, 44);  // custom group 7's speed
        Feed(form, &TMainForm::OnLightingData, CMD_LIGHTING_DATA, block);
        EXPECT_EQ(form.LightingBlock, block) << c.name;
        EXPECT_EQ(form.TrackBar4->Min(), 0) << c.name;
        EXPECT_EQ(form.TrackBar4->Max(), c.max) << c.name;
        EXPECT_EQ(form.TrackBar4->Position(), c.effect) << c.name;
        EXPECT_EQ(form.TrackBar5->Position(), c.speed) << c.name;
        EXPECT_EQ(form.TrackBar6->Enabled(), c.param) << c.name;
        EXPECT_EQ(form.Button24->Enabled(), c.param) << c.name;
        EXPECT_EQ(form.TrackBar6->Position(), c.position) << c.name;
        EXPECT_EQ(form.TrackBar1->Position(), 10) << c.name;
        EXPECT_EQ(form.TrackBar2->Position(), 20) << c.name;
        EXPECT_EQ(form.TrackBar3->Position(), 30) << c.name;
        // The effect bar has no handler: moving it changes nothing else.
        form.TrackBar4->SetPosition(c.effect == 3 ? 16 : 3);
        EXPECT_EQ(form.TrackBar6->Enabled(), c.param) << c.name;
    }
}

TEST_F(LightingEditor, BlockIsTakenWhenItsLastChunkArrives) {
    TMainForm& form = Start();
    LightingBlock block;
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    block[lighting::kEffectCount] = 15;
    // The indicator actions' enabled bytes as their check boxes write them
    // back when they are shown (0 or 1), so the block stays as it came.
    for (int i = 0; i < 3; ++i) {
        block[lighting::IndicatorAction(i)] = 1;
    }
    // Likewise the custom effect groups' speeds (1 .. 64): the speed bar
    // writes its position back.
    for (int g = 0; g < lighting::kCustomEffectGroupCount; ++g) {
        block[lighting::CustomEffectGroup(g) + lighting::kCustomGroupSpeed] =
            static_cast<std::uint8_t>(10 + g);
        block[lighting::CustomEffectGroup(g) + lighting::kCustomGroupSpeed + 1] = 0;
    }
    const std::vector<SentFrame> frames = Chunks(CMD_LIGHTING_DATA, block.data(), block.size());
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[6][1], 26);
    Asked(form, CMD_LIGHTING_DATA);
    for (std::size_t i = 0; i < 6; ++i) {
        form.OnLightingData(frames[i].data());
    }
    EXPECT_EQ(form.LightingBlock, LightingBlock{});
    form.OnLightingData(frames[6].data());
    EXPECT_EQ(form.LightingBlock, block);

    // A last chunk that runs past the block has its surplus dropped.
    SentFrame last = frames[6];
    last[1] = 56;
    std::fill(last.begin() + 8 + 26, last.end(), 0xEE);
    block[0] = 0;  // this round's block differs from the last one
    SentFrame first = frames[0];
    first[8] = 0;
    Asked(form, CMD_LIGHTING_DATA);
    form.OnLightingData(first.data());
    for (std::size_t i = 1; i < 6; ++i) {
        form.OnLightingData(frames[i].data());
    }
    form.OnLightingData(last.data());
    EXPECT_EQ(form.LightingBlock, block);
    EXPECT_EQ(form.Assemblers.For(CMD_LIGHTING_DATA).Held(), 0);
}

TEST_F(LightingEditor, ControlsFitTheSwitchLeds) {
    struct Case {
        const char* name;
        kbdsim::SwitchLeds leds;
        int caption;
        const char* label5;
        bool channels;  // Label6, Label7, TrackBar2, TrackBar3 shown
        int max;        // TrackBar1
        bool present;   // effect and colour controls enabled, picture tab shown
    };
    const Case cases[] = {
        {"rgb", kbdsim::SwitchLeds::Rgb, 70, "R", true, 63, true},
        {"single", kbdsim::SwitchLeds::SingleColour, 79, "L", false, 63, true},
        {"single8", kbdsim::SwitchLeds::SingleColour8Bit, 79, "L", false, 255, true},
        {"none", kbdsim::SwitchLeds::None, 70, "R", true, 63, false},
    };
    for (const Case& c : cases) {
        kbdsim::SimConfig config;
        config.model.hwConfig = kbdsim::BuildHwConfigImage({.leds = c.leds});
        TMainForm& form = StartWith(config);
        ConnectKeyboard(form);
        const std::string name = c.name;
        EXPECT_EQ(form.GroupBox3->Caption(), Text(c.caption)) << name;
        EXPECT_EQ(form.Label5->Caption(), c.label5) << name;
        for (TControl* control :
             {static_cast<TControl*>(form.Label6), static_cast<TControl*>(form.Label7),
              static_cast<TControl*>(form.TrackBar2), static_cast<TControl*>(form.TrackBar3)}) {
            EXPECT_EQ(control->Visible(), c.channels) << name << " " << control->Name();
        }
        EXPECT_EQ(form.TrackBar1->Max(), c.max) << name;
        EXPECT_EQ(form.TrackBar1->Position(), c.max) << name;  // the keyboard's full level
        for (TControl* control :
             {static_cast<TControl*>(form.TrackBar1), static_cast<TControl*>(form.TrackBar4),
              static_cast<TControl*>(form.TrackBar5), static_cast<TControl*>(form.TrackBar6),
              static_cast<TControl*>(form.Button21), static_cast<TControl*>(form.Button22),
              static_cast<TControl*>(form.Button23), static_cast<TControl*>(form.Button24),
              static_cast<TControl*>(form.Button25), static_cast<TControl*>(form.Button26)}) {
            EXPECT_EQ(control->Enabled(), c.present) << name << " " << control->Name();
        }
        // Single-colour LEDs disable the hidden channels; the 8-bit level
        // leaves them as they were.
        EXPECT_EQ(form.TrackBar2->Enabled(), c.leds == kbdsim::SwitchLeds::Rgb ||
                                                 c.leds == kbdsim::SwitchLeds::SingleColour8Bit)
            << name;
        EXPECT_EQ(form.TabSheet12->TabVisible(), c.present) << name;
        // The language texts keep the same caption.
        form.ApplyLanguageTexts();
        EXPECT_EQ(form.GroupBox3->Caption(), Text(c.caption)) << name;
    }
}

TEST_F(LightingEditor, SettersSendTheirFramesAndTheKeyboardFollows) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    const LightingBlock before = form.LightingBlock;
    recorder_->Clear();
    form.TrackBar1->SetPosition(10);
    form.TrackBar2->SetPosition(20);
    form.TrackBar3->SetPosition(30);
    bool onWhileSending = true;
    WhileSending([&] { onWhileSending = form.Button21->Enabled(); });
    Press(form.Button21);
    EXPECT_FALSE(onWhileSending);
    EXPECT_TRUE(form.Button21->Enabled());
    form.TrackBar4->SetPosition(5);
    Press(form.Button22);
    form.TrackBar5->SetPosition(40);
    Press(form.Button23);
    form.TrackBar6->SetPosition(7);
    Press(form.Button24);
    Press(form.Button26);
    Press(form.Button25);
    ASSERT_TRUE(PumpUntil([&] { return Sent().size() == 6; })) << Codes();
    const std::vector<SentFrame> sent = Sent();
    const std::vector<std::vector<int>> expected = {
        {CMD_SET_LED_COLOR, 10, 20, 30}, {CMD_SET_EFFECT, 5, 0},  {CMD_SET_EFFECT_SPEED, 40, 0},
        {CMD_SET_EFFECT_PARAM, 7, 0},    {CMD_NEXT_EFFECT, 0, 0}, {CMD_PREV_EFFECT, 0, 0},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::size_t b = 0; b < expected[i].size(); ++b) {
            EXPECT_EQ(sent[i][b], expected[i][b]) << "frame " << i << " byte " << b;
        }
    }
    // The setters leave the block as it was; reading it again shows the
    // keyboard's new state.
    EXPECT_EQ(form.LightingBlock, before);
    form.StartDownload(nullptr, CMD_LIGHTING_DATA, CMD_READ_LIGHTING, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return form.LightingBlock != before; }));
    const LightingBlock now = SimAreas().lighting;
    EXPECT_EQ(form.LightingBlock, now);
    EXPECT_EQ(now[lighting::kCurrentEffect], 5);
    EXPECT_EQ(lighting::ReadU16(now, lighting::EffectSpeed(5)), 40);
    EXPECT_EQ(now[lighting::kEffectParams + 5], 7);
    EXPECT_EQ(now[lighting::kRed], 10);
    EXPECT_EQ(form.TrackBar5->Position(), 40);
}

TEST_F(LightingEditor, AnEightBitLevelGoesOutWhole) {
    kbdsim::SimConfig config;
    config.model.hwConfig =
        kbdsim::BuildHwConfigImage({.leds = kbdsim::SwitchLeds::SingleColour8Bit});
    TMainForm& form = StartWith(config);
    ConnectKeyboard(form);
    recorder_->Clear();
    form.TrackBar1->SetPosition(200);
    Press(form.Button21);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0][1], 200);
    // The hidden green and blue bars give their last block's positions, as
    // far as their 6-bit range holds them.
    EXPECT_EQ(Sent()[0][2], 63);
    EXPECT_EQ(Sent()[0][3], 63);
    EXPECT_EQ(SimAreas().lighting[lighting::kRed], 200);
}

// The bars take the block's values within their own ranges: each value at
// its bar's limit, one past it and the largest its field holds. Effect 5's
// speed lies at 16 (16 bits) and its parameter at 41; the red level at 3.
TEST_F(LightingEditor, BarsHoldTheBlocksValuesWithinTheirRanges) {
    struct Case {
        int Speed, Parameter, Red;
        int ShownSpeed, ShownParameter, ShownRed;
    } cases[] = {
        {64, 24, 63, 64, 24, 63}, {65, 25, 64, 64, 24, 63}, {0x0101, 255, 255, 64, 24, 63},
        {0xFFFF, 0, 0, 64, 1, 0}, {1, 1, 1, 1, 1, 1},
    };
    TMainForm& form = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Speed) + " " + std::to_string(c.Parameter));
        LightingBlock block{};
        block[0] = 15;
        block[1] = 5;
        block[3] = static_cast<std::uint8_t>(c.Red);
        PutU16(block, 16, c.Speed);
        block[41] = static_cast<std::uint8_t>(c.Parameter);
        Feed(form, &TMainForm::OnLightingData, CMD_LIGHTING_DATA, block);
        EXPECT_EQ(form.TrackBar5->Position(), c.ShownSpeed);
        EXPECT_EQ(form.TrackBar6->Position(), c.ShownParameter);
        EXPECT_EQ(form.TrackBar1->Position(), c.ShownRed);
    }
}

}  // namespace

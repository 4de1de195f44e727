// The macro editor against the simulated keyboard: download into the group
// the reply names, upload of the shown group, and the popup's clearing.
#include "EditorListFixture.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"

namespace {

class Macros : public EditorListFixture {
protected:
    TMainForm& Connected() { return ConnectedOn(&TMainForm::TabSheet9); }

    MacroGroup SimGroup(int group) {
        return sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            MacroGroup bytes;
            const auto& stored = model.Areas().macros[static_cast<std::size_t>(group)];
            std::copy(stored.begin(), stored.end(), bytes.begin());
            return bytes;
        });
    }
    void SetSimStep(int group, int step, KeyFunction function) {
        sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            auto& stored = model.Areas().macros[static_cast<std::size_t>(group)];
            std::memcpy(stored.data() + MacroStepOffset(step), &function, sizeof function);
        });
    }
    KeyFunction Step(const TMainForm& form, int group, int step) {
        KeyFunction function;
        std::memcpy(&function,
                    form.MacroGroup[static_cast<std::size_t>(group)].data() + MacroStepOffset(step),
                    sizeof function);
        return function;
    }
    std::string Shown(int step) { return form_->MacroEdit->Cell(step, 1); }
};

TEST_F(Macros, DownloadShowsTheKeyboardsMacroInWords) {
    TMainForm& form = Connected();
    EXPECT_EQ(form.MacroEdit->ItemCount(), kMacroSteps);
    EXPECT_EQ(form.MacroEdit->Cell(511, 0), "511");
    EXPECT_EQ(Shown(0), "");  // nothing is shown before the first refresh

    Transfer(form.Button13);
    EXPECT_EQ(recorder_->Sent().front()[0], CMD_READ_MACRO);
    EXPECT_EQ(recorder_->Sent().front()[1], 0);  // group 0
    EXPECT_EQ(form.MacroGroup[0], SimGroup(0));
    // The simulated keyboard types "Hi": Shift and h pressed and released, a
    // pause of 20 ms, i, then the end of the macro.
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(Shown(step), Described(Step(form, 0, step), 2)) << step;
        EXPECT_NE(Shown(step), "") << step;
    }
    EXPECT_NE(Shown(4).find("20"), std::string::npos) << Shown(4);
    EXPECT_NE(Shown(0), Shown(2));  // a press reads unlike a release
    EXPECT_EQ(Shown(7), Described(KeyFunction{KF_MACRO_STOP, 0, 0, 0}, 2));

    EXPECT_EQ(Shown(8), Described(KeyFunction{}, 2));

    // Another group, never downloaded, shows empty steps on every row.
    Choose(form.ComboBox4, 5);
    for (int step : {0, 7, 511}) {
        EXPECT_EQ(Shown(step), Described(KeyFunction{}, 2)) << step;
    }
}

TEST_F(Macros, AReplyIsKeptInTheGroupItNamesAndShownOnlyWhenThatGroupIsOnScreen) {
    TMainForm& form = Connected();
    SetSimStep(12, 3, {KF_DELAY, 0xE8, 0x03, 0});
    Choose(form.ComboBox4, 12);
    Transfer(form.Button13);
    EXPECT_EQ(Shown(3), Described({KF_DELAY, 0xE8, 0x03, 0}, 2));

    // The user turns to group 3 while group 12 is on its way.
    SetSimStep(12, 3, {KF_DELAY, 0x10, 0, 0});
    Press(form.Button13);
    Choose(form.ComboBox4, 3);
    ASSERT_TRUE(PumpUntil([&] { return form.Button13->Enabled(); }));
    EXPECT_EQ(form.MacroGroup[12], SimGroup(12));
    EXPECT_EQ(Shown(3), Described(KeyFunction{}, 2));
    EXPECT_EQ(form.MacroGroup[3], MacroGroup{});
    Choose(form.ComboBox4, 12);
    EXPECT_EQ(Shown(3), Described({KF_DELAY, 0x10, 0, 0}, 2));
}

TEST_F(Macros, UploadSendsTheShownGroupUnderItsNumberAndNoOther) {
    TMainForm& form = Connected();
    const MacroGroup before = SimGroup(98);
    Choose(form.ComboBox4, 99);
    const std::uint8_t last[4] = {KF_KEY_PRESS, 0x29, 0, 0};
    std::memcpy(form.MacroGroup[99].data() + MacroStepOffset(511), last, sizeof last);
    form.MacroGroup[98][0] = KF_MACRO_STOP;  // not shown: not sent
    // Set here, not by the user: the question before an unfilled write.
    modal_.AnswerBox(IDYES);
    Transfer(form.Button14);

    const std::vector<SentFrame> sent = recorder_->Sent();
    ASSERT_EQ(sent.size(), 37u);
    for (const SentFrame& frame : sent) {
        EXPECT_EQ(frame[0], CMD_MACRO_DATA);
        EXPECT_EQ(ChunkValue(frame.data()), 99);
    }
    EXPECT_EQ(sent.back()[1], 32);
    const MacroGroup stored = SimGroup(99);
    EXPECT_EQ(stored, form.MacroGroup[99]);
    EXPECT_TRUE(std::equal(stored.begin() + 2044, stored.end(), last));
    EXPECT_EQ(SimGroup(98), before);
}

TEST_F(Macros, PopupClearsTheStepUnderTheMouseOrExactlyTheSelectedStepsOfTheShownGroup) {
    TMainForm& form = Connected();
    // Every step of every group holds a delay with all four bytes set, so a
    // clear that misses a byte, a step or the group on screen shows.
    const KeyFunction delay{KF_DELAY, 0x11, 0x22, 0x33};
    MacroGroup full;
    for (int step = 0; step < kMacroSteps; ++step) {
        std::memcpy(full.data() + 4 * step, &delay, sizeof delay);
    }
    form.MacroGroup.fill(full);
    constexpr int kShown = 37;
    Choose(form.ComboBox4, kShown);
    const std::string filled = Shown(0);
    auto cleared = [&] {
        std::vector<int> steps;
        for (int step = 0; step < kMacroSteps; ++step) {
            if (Step(form, kShown, step) == KeyFunction{}) {
                steps.push_back(step);
                EXPECT_EQ(Shown(step), "") << step;
            } else {
                EXPECT_EQ(Step(form, kShown, step), delay) << step;
                EXPECT_EQ(Shown(step), filled) << step;
            }
        }
        for (int group = 0; group < kMacroGroupCount; ++group) {
            if (group != kShown) {
                EXPECT_EQ(form.MacroGroup[static_cast<std::size_t>(group)], full) << group;
            }
        }
        return steps;
    };

    // A right click on row 7 selects it alone; "clear the step" clears it.
    modal_.AnswerMenu(0);
    RightClick(form.MacroEdit, 7, 1);
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].ShownMenu, form.MacroEditPopMenu);
    EXPECT_EQ(form.N5->Caption(), Text(56));
    EXPECT_EQ(form.N6->Caption(), Text(57));
    const TPoint screen = form.MacroEdit->ClientToScreen(Middle(form.MacroEdit, 7, 1));
    EXPECT_EQ(modal_.Log()[0].MenuAt.X, screen.X);
    EXPECT_EQ(modal_.Log()[0].MenuAt.Y, screen.Y);
    EXPECT_EQ(cleared(), std::vector<int>{7});

    // Inside a selection of 3, 4 and 10 the step clicked is cleared, not the
    // first selected one; "clear the selected steps" clears those three.
    Select(form.MacroEdit, {3, 4, 10});
    modal_.AnswerMenu(0);
    RightClick(form.MacroEdit, 10, 0);
    EXPECT_EQ(cleared(), (std::vector<int>{7, 10}));
    modal_.AnswerMenu(1);
    RightClick(form.MacroEdit, 4, 1);
    EXPECT_EQ(cleared(), (std::vector<int>{3, 4, 7, 10}));

    // The menu closed without a choice, or a left click, clears nothing.
    RightClick(form.MacroEdit, 5, 1);
    ClickAt(*form.MacroEdit, Middle(form.MacroEdit, 6, 1).X, Middle(form.MacroEdit, 6, 1).Y);
    EXPECT_EQ(cleared(), (std::vector<int>{3, 4, 7, 10}));
    EXPECT_EQ(modal_.Log().size(), 4u);
}

TEST_F(Macros, APickedStepInTheLastRowOfGroup99ReachesThatGroupOfTheKeyboardAlone) {
    TMainForm& form = Connected();
    const kbdsim::DeviceAreas before = SimAreas();
    Choose(form.ComboBox4, 99);
    // Ctrl leaves rows 5 and 6 selected above the row clicked.
    Select(form.MacroEdit, {5, 6});
    AnswerPicker("Button158");  // a pause of 10 ms
    DoubleClick(form.MacroEdit, 511, 1, ssCtrl);
    ASSERT_EQ(modal_.Log().size(), 1u);
    const KeyFunction pause{KF_DELAY, 10, 0, 0};
    EXPECT_EQ(Step(form, 99, 511), pause);
    EXPECT_EQ(Shown(511), Described(pause, 2));

    // The picker closed without a choice changes neither step nor text.
    const std::string shown = Shown(510);
    AnswerPicker("none");
    DoubleClick(form.MacroEdit, 510, 1);
    EXPECT_EQ(modal_.Log().size(), 2u);
    EXPECT_EQ(Step(form, 99, 510), KeyFunction{});
    EXPECT_EQ(Shown(510), shown);

    Transfer(form.Button14);
    kbdsim::DeviceAreas expected = before;
    std::copy(form.MacroGroup[99].begin(), form.MacroGroup[99].end(), expected.macros[99].begin());
    EXPECT_TRUE(SimAreas() == expected);
    EXPECT_EQ(SimGroup(99)[2044], KF_DELAY);
    EXPECT_EQ(SimGroup(99)[2045], 10);
}

// Both editors' transfers: without the keyboard text 211 and nothing sent;
// a download whose device is lost gives its button back.
TEST_F(Macros, TransfersNeedTheKeyboardAndALostDownloadGivesItsButtonBack) {
    TMainForm& form = StartWith();
    ExpectRefusedWithoutKeyboard({form.Button13, form.Button14, form.Button17, form.Button18});

    for (TButton* TMainForm::*download : {&TMainForm::Button13, &TMainForm::Button17}) {
        TMainForm& connected = ConnectedOn(&TMainForm::TabSheet9);
        TButton* pressed = connected.*download;
        sim_->DropNextReply();
        PressAndSend(connected, pressed);
        EXPECT_FALSE(pressed->Enabled());
        EXPECT_EQ(recorder_->SentCodes().size(), 1u);
        sim_->Unplug();
        ASSERT_TRUE(PumpUntil([&] { return pressed->Enabled(); })) << pressed->Name();
    }
}

}  // namespace

// Every write of every editor keeps the keyboard's settings safe: an area
// that nobody read, loaded or edited in this run is written only after the
// user answers Yes to a question whose default is No; after a read, a load or
// an edit the write goes out as before, without a question. Each row writes
// an area other than the first where the editor has several, and the
// keyboard then holds exactly what the window sent there and nothing else
// changed.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "BacklightPicture.h"
#include "EditorListFixture.h"
#include "ListBoxClicks.h"
#include "PumpUntil.h"
#include "ReportFrame.h"
#include "TriggerGrid.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class WriteGuard : public EditorListFixture {
protected:
    struct Row {
        const char* Name;
        TTabSheet* TMainForm::*Sheet;
        int Index;  // the layer, group, picture or record written
        std::function<void(TMainForm&, int)> Show;
        std::function<TButton*(TMainForm&, int)> Write;
        std::uint8_t Code;  // what the write sends
        std::function<void(TMainForm&, int)> Edit;
        TButton* TMainForm::*Read;  // null: read by the chain of reads after connecting
        const AreaFileKind* File;   // null: no file holds it
        TButton* TMainForm::*Load;
        // Where the keyboard keeps what the write sends, and what the window
        // sends there.
        std::function<std::uint8_t*(kbdsim::DeviceAreas&, int)> Device;
        std::function<Bytes(TMainForm&, int)> Sent;
    };

    static Bytes Of(const std::uint8_t* bytes, std::size_t size) {
        return Bytes(bytes, bytes + size);
    }
    static Bytes Piece(TMainForm& form, lighting::Piece piece) {
        return Of(form.LightingBlock.data() + piece.Offset, piece.Size);
    }

    std::vector<Row> Rows() {
        using kbdsim::DeviceAreas;
        return {
            {"function layer", &TMainForm::TabSheet1, 5,
             [](TMainForm& f, int i) { f.LayerTabImages[i]->Click(); },
             [](TMainForm& f, int) { return f.Button2; }, CMD_FN_LAYER_DATA,
             [](TMainForm& f, int) { ClickAt(*f.FunctionLayerIcons.at(3), 2, 2, mbMiddle); },
             &TMainForm::Button1, &kFunctionLayerFile, &TMainForm::Button4,
             [](DeviceAreas& a, int i) { return a.fnLayers.at(i).data(); },
             [](TMainForm& f, int i) { return Of(f.FunctionLayer.at(i).data(), 1408); }},
            {"trigger layer", &TMainForm::TabSheet2, 6,
             [](TMainForm& f, int i) { Choose(f.ComboBox2, i); },
             [](TMainForm& f, int) { return f.Button7; }, CMD_TRIG_LAYER_DATA,
             [](TMainForm& f, int) { ClickCell(*f.FnKeyListView, 1, 3); }, &TMainForm::Button6,
             &kTriggerLayerFile, &TMainForm::Button9,
             [](DeviceAreas& a, int i) { return a.trigLayers.at(i).data(); },
             [](TMainForm& f, int i) { return Of(f.TriggerLayer.at(i).data(), 2832); }},
            {"macro group", &TMainForm::TabSheet9, 42,
             [](TMainForm& f, int i) { Choose(f.ComboBox4, i); },
             [](TMainForm& f, int) { return f.Button14; }, CMD_MACRO_DATA,
             [this](TMainForm& f, int) {
                 modal_.AnswerMenu(0);  // clear the step
                 RightClick(f.MacroEdit, 3, 1);
             },
             &TMainForm::Button13, &kMacroGroupFile, &TMainForm::Button16,
             [](DeviceAreas& a, int i) { return a.macros.at(i).data(); },
             [](TMainForm& f, int i) { return Of(f.MacroGroup.at(i).data(), 2048); }},
            {"lock keys", &TMainForm::TabSheet8, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button18; }, CMD_LOCK_KEY_DATA,
             [this](TMainForm& f, int) {
                 modal_.AnswerMenu(0);  // clear the key
                 RightClick(f.LockKeyEdit, 2, 3);
             },
             &TMainForm::Button17, &kLockKeyFile, &TMainForm::Button20,
             [](DeviceAreas& a, int) { return a.lockKeys.data(); },
             [](TMainForm& f, int) { return Of(f.LockKeyTable.data(), 1024); }},
            {"layer state", &TMainForm::TabSheet2, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button12; }, CMD_LAYER_STATE_DATA,
             [](TMainForm& f, int) { Choose(f.ComboBox3, 4); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) { return a.layerState.data(); },
             [](TMainForm& f, int) { return Of(f.LayerState.data(), 10); }},
            {"switch-LED colour", &TMainForm::TabSheet10, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button21; }, CMD_SET_LED_COLOR,
             [](TMainForm& f, int) { f.TrackBar2->SetPosition(10); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) { return &a.lighting[lighting::kRed]; },
             [](TMainForm& f, int) {
                 return Bytes{static_cast<std::uint8_t>(f.TrackBar1->Position()),
                              static_cast<std::uint8_t>(f.TrackBar2->Position()),
                              static_cast<std::uint8_t>(f.TrackBar3->Position())};
             }},
            {"switch-LED effect", &TMainForm::TabSheet10, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button22; }, CMD_SET_EFFECT,
             [](TMainForm& f, int) { f.TrackBar4->SetPosition(5); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) { return &a.lighting[lighting::kCurrentEffect]; },
             [](TMainForm& f, int) {
                 return Bytes{static_cast<std::uint8_t>(f.TrackBar4->Position())};
             }},
            {"switch-LED speed", &TMainForm::TabSheet10, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button23; }, CMD_SET_EFFECT_SPEED,
             [](TMainForm& f, int) { f.TrackBar5->SetPosition(40); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) {
                 return &a.lighting[lighting::EffectSpeed(a.lighting[lighting::kCurrentEffect])];
             },
             [](TMainForm& f, int) {
                 return Bytes{static_cast<std::uint8_t>(f.TrackBar5->Position()), 0};
             }},
            {"switch-LED parameter", &TMainForm::TabSheet10, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button24; }, CMD_SET_EFFECT_PARAM,
             [](TMainForm& f, int) { f.TrackBar6->SetPosition(7); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) {
                 return &a.lighting[lighting::kEffectParams + a.lighting[lighting::kCurrentEffect]];
             },
             [](TMainForm& f, int) {
                 return Bytes{static_cast<std::uint8_t>(f.TrackBar6->Position())};
             }},
            {"NUM indicator", &TMainForm::TabSheet10, 2, [](TMainForm&, int) {},
             [](TMainForm& f, int i) { return f.Indicators.at(i).Apply; }, CMD_SET_INDICATOR,
             [](TMainForm& f, int i) { f.Indicators.at(i).Ws2812->SetChecked(true); }, nullptr,
             nullptr, nullptr,
             [](DeviceAreas& a, int i) { return &a.lighting[lighting::IndicatorRecord(i)]; },
             [](TMainForm& f, int i) { return Piece(f, lighting::IndicatorPiece(i)); }},
            {"SCROLL indicator action", &TMainForm::TabSheet11, 1, [](TMainForm&, int) {},
             [](TMainForm& f, int i) { return f.IndicatorActions.at(i).Upload; },
             CMD_WRITE_INDICATOR_ACTION,
             [](TMainForm& f, int i) { f.IndicatorActions.at(i).Enabled->SetChecked(true); },
             nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int i) { return &a.lighting[lighting::IndicatorAction(i)]; },
             [](TMainForm& f, int i) { return Piece(f, lighting::IndicatorActionPiece(i)); }},
            {"WS2812 group", &TMainForm::TabSheet11, 2,
             [](TMainForm& f, int i) { ClickItem(f.WsLBGroupSel, i); },
             [](TMainForm& f, int) { return f.Button33; }, CMD_WRITE_WS_GROUP,
             [](TMainForm& f, int) {
                 f.WsLBLedSel->SetItemIndex(4);
                 f.Button52->Click();
             },
             nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int i) { return &a.lighting[lighting::WsGroup(i)]; },
             [](TMainForm& f, int i) { return Piece(f, lighting::WsGroupPiece(i)); }},
            {"custom picture", &TMainForm::TabSheet12, 7,
             [](TMainForm& f, int i) { Choose(f.ComboBox10, i); },
             [](TMainForm& f, int) { return f.Button39; }, CMD_PICTURE_DATA,
             [this](TMainForm& f, int) {
                 modal_.AnswerColor(0x123456);
                 f.Button43->Click();  // one colour for every key
             },
             &TMainForm::Button40, nullptr, nullptr,
             [](DeviceAreas& a, int i) { return a.pictures.at(i).data(); },
             [](TMainForm& f, int i) {
                 return Of(f.BacklightPicture.at(i).data(), kBacklightPictureSize);
             }},
            {"custom effect groups", &TMainForm::TabSheet12, 0,
             [](TMainForm& f, int) { Choose(f.ComboBox8, 3); },
             [](TMainForm& f, int) { return f.Button37; }, CMD_WRITE_CUSTOM_EFFECTS,
             [](TMainForm& f, int) { f.CustomModeButtons.at(3)->SetChecked(true); }, nullptr,
             nullptr, nullptr,
             [](DeviceAreas& a, int) { return &a.lighting[lighting::kCustomEffectGroups]; },
             [](TMainForm& f, int) { return Piece(f, lighting::kCustomEffectsPiece); }},
            {"power-off flags", &TMainForm::TabSheet13, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button49; }, CMD_SET_POWER_OFF,
             [](TMainForm& f, int) { f.CheckBox11->SetChecked(!f.CheckBox11->Checked()); }, nullptr,
             nullptr, nullptr,
             [](DeviceAreas& a, int) { return &a.lighting[lighting::kPowerOffFlags]; },
             [](TMainForm& f, int) { return Piece(f, lighting::kPowerOffPiece); }},
            {"buzzer", &TMainForm::TabSheet13, 0, [](TMainForm&, int) {},
             [](TMainForm& f, int) { return f.Button54; }, CMD_WRITE_BUZZER,
             [](TMainForm& f, int) { f.Edit_Freq->SetText("2500"); }, nullptr, nullptr, nullptr,
             [](DeviceAreas& a, int) { return a.buzzer.data(); },
             [](TMainForm& f, int) { return Of(f.BuzzerBlock.data(), kBuzzerBlockSize); }},
        };
    }

    // Connected to a keyboard whose versions fit, whose chain of reads stops
    // after its hardware description: its layer state, lighting and buzzer
    // settings are never read, and nothing else is.
    TMainForm& ConnectedUnread() {
        TMainForm& form = StartWith();
        std::shared_ptr<kbdsim::Simulator> sim = sim_;
        recorder_->SetBeforeWrite([sim](const SentFrame& frame) {
            if (frame[0] == CMD_READ_LAYER_STATE) {
                sim->DropNextReply();
            }
        });
        Poll(form);
        EXPECT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LAYER_STATE) == 1; }));
        PumpFor(std::chrono::milliseconds(100));
        recorder_->SetBeforeWrite(nullptr);
        return Shown(form);
    }

    TMainForm& Shown(TMainForm& form) {
        form.Show();
        ProcessMessages();
        recorder_->Clear();
        modal_.ClearLog();
        return form;
    }

    void ShowRow(TMainForm& form, const Row& row) {
        ClickTab(form.PageControl1, form.*row.Sheet);
        ProcessMessages();
        row.Show(form, row.Index);
        ProcessMessages();
    }

    // Presses the row's write button and waits for what it sends.
    void PressWrite(TMainForm& form, const Row& row) {
        TButton* button = row.Write(form, row.Index);
        Press(button);
        ASSERT_TRUE(PumpUntil([&] { return button->Enabled() && form.RwHid->IsSending() == 0; }));
        PumpFor(std::chrono::milliseconds(30));
    }

    // What the keyboard holds once the row's write went out on top of
    // `before`: the window's bytes at the row's place, nothing else changed.
    kbdsim::DeviceAreas Written(const kbdsim::DeviceAreas& before, TMainForm& form,
                                const Row& row) {
        kbdsim::DeviceAreas expected = before;
        const Bytes sent = row.Sent(form, row.Index);
        std::copy(sent.begin(), sent.end(), row.Device(expected, row.Index));
        return expected;
    }

    std::string Question() { return Text(700); }
};

TEST_F(WriteGuard, AnAreaNobodyFilledIsWrittenOnlyWhenTheUserSaysYes) {
    TMainForm& form = ConnectedUnread();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.Name);
        ShowRow(form, row);
        recorder_->Clear();
        modal_.ClearLog();
        const kbdsim::DeviceAreas before = SimAreas();

        // No, Escape, and Enter (No is the default button): nothing at all.
        for (const std::function<void()>& answer :
             {std::function<void()>([this] { modal_.AnswerBox(IDNO); }),
              std::function<void()>([this] { modal_.AnswerBoxWithKey(BoxKey::Escape); }),
              std::function<void()>([this] { modal_.AnswerBoxWithKey(BoxKey::Enter); })}) {
            modal_.ClearLog();
            answer();
            PressWrite(form, row);
            ASSERT_EQ(modal_.BoxTexts(), std::vector<std::string>{Question()});
            EXPECT_EQ(modal_.Log().front().BoxRequest.Flags & MB_BUTTON_MASK, MB_YESNO);
        }
        EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();
        EXPECT_EQ(SimAreas(), before);

        // Yes: exactly what the write sends without a question.
        modal_.ClearLog();
        modal_.AnswerBox(IDYES);
        PressWrite(form, row);
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Question()});
        EXPECT_GE(SentCount(row.Code), 1) << Codes();
        EXPECT_EQ(SimAreas(), Written(before, form, row));

        // Still not filled: the answer was for that write alone.
        modal_.ClearLog();
        PressWrite(form, row);
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Question()});
    }
}

TEST_F(WriteGuard, AfterAnEditByHandTheWriteAsksNothing) {
    TMainForm& form = ConnectedUnread();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.Name);
        ShowRow(form, row);
        row.Edit(form, row.Index);
        ProcessMessages();
        recorder_->Clear();
        modal_.ClearLog();
        const kbdsim::DeviceAreas before = SimAreas();
        PressWrite(form, row);
        EXPECT_TRUE(modal_.BoxTexts().empty()) << ::testing::PrintToString(modal_.BoxTexts());
        EXPECT_GE(SentCount(row.Code), 1) << Codes();
        EXPECT_EQ(SimAreas(), Written(before, form, row));
    }
}

TEST_F(WriteGuard, AfterAReadOrALoadTheWriteAsksNothing) {
    TMainForm& form = Shown(Connected());
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.Name);
        ShowRow(form, row);
        if (row.Read != nullptr) {
            Transfer(form.*row.Read);
        }
        recorder_->Clear();
        modal_.ClearLog();
        kbdsim::DeviceAreas before = SimAreas();
        PressWrite(form, row);
        EXPECT_TRUE(modal_.BoxTexts().empty()) << ::testing::PrintToString(modal_.BoxTexts());
        EXPECT_GE(SentCount(row.Code), 1) << Codes();
        EXPECT_EQ(SimAreas(), before);  // what was read goes back as it came

        if (row.File == nullptr) {
            continue;
        }
        // Another layer or group, loaded from a file, goes out as the file
        // holds it.
        const int other = row.Index == 0 ? 0 : row.Index + 1;
        row.Show(form, other);
        Bytes content(row.File->Size);
        for (std::size_t k = 0; k < content.size(); ++k) {
            content[k] = static_cast<std::uint8_t>(k * 13 + 5);
        }
        std::string file = {static_cast<char>(row.File->Magic & 0xFF),
                            static_cast<char>(row.File->Magic >> 8)};
        file.append(content.begin(), content.end());
        WriteFile("area.bin", file);
        modal_.AnswerFile((folder_ / "area.bin").string());
        Press(form.*row.Load);
        recorder_->Clear();
        before = SimAreas();
        const Row loaded = [&] {
            Row copy = row;
            copy.Index = other;
            return copy;
        }();
        PressWrite(form, loaded);
        EXPECT_TRUE(modal_.BoxTexts().empty()) << ::testing::PrintToString(modal_.BoxTexts());
        EXPECT_EQ(row.Sent(form, other), content);
        EXPECT_EQ(SimAreas(), Written(before, form, loaded));
    }
}

// Leaving a WS2812 group writes it, as the editor does, but only a group
// that holds something of this run; an empty one is left alone, silently.
TEST_F(WriteGuard, LeavingAWs2812GroupWritesItOnlyWhenItIsFilled) {
    TMainForm& form = ConnectedUnread();
    ClickTab(form.PageControl1, form.TabSheet11);
    ClickItem(form.WsLBGroupSel, 1);
    ClickItem(form.WsLBGroupSel, 2);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(modal_.BoxTexts().empty());
    EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();

    form.WsLBLedSel->SetItemIndex(0);
    Press(form.Button52);
    ClickItem(form.WsLBGroupSel, 3);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_WRITE_WS_GROUP) == 1; })) << Codes();
    EXPECT_TRUE(modal_.BoxTexts().empty());
    for (const SentFrame& frame : recorder_->Sent()) {
        EXPECT_EQ(ChunkValue(frame.data()), 2);
    }
    const kbdsim::DeviceAreas areas = SimAreas();
    EXPECT_TRUE(std::equal(areas.lighting.begin() + lighting::WsGroup(2),
                           areas.lighting.begin() + lighting::WsGroup(3),
                           form.LightingBlock.begin() + lighting::WsGroup(2)));
    EXPECT_EQ(areas.lighting[lighting::WsGroup(2) + wsgroup::kLedList], 0);

    recorder_->Clear();
    ClickItem(form.WsLBGroupSel, 0);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();
}

// A keyboard that comes back sends its hardware description again, and the
// custom-picture tab is built anew: the chosen picture is painted in the
// default colour. That picture asks again before it is written; another
// picture read before keeps what was read and is written without a word.
TEST_F(WriteGuard, APictureTheWindowRepaintedAfterAReconnectAsksAgain) {
    TMainForm& form = Shown(Connected());
    ClickTab(form.PageControl1, form.TabSheet12);
    for (const int picture : {7, 0}) {
        Choose(form.ComboBox10, picture);
        Transfer(form.Button40);
    }
    ASSERT_EQ(form.BacklightPicture[0], SimAreas().pictures[0]);

    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    recorder_->Clear();
    sim_->Replug();
    ConnectKeyboard(form);
    ASSERT_EQ(form.ComboBox10->ItemIndex(), 0);
    ASSERT_NE(form.BacklightPicture[0], SimAreas().pictures[0]);  // the default colour

    recorder_->Clear();
    modal_.ClearLog();
    const kbdsim::DeviceAreas before = SimAreas();
    modal_.AnswerBox(IDNO);
    Press(form.Button39);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Question()});
    EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();
    EXPECT_EQ(SimAreas(), before);

    modal_.ClearLog();
    Choose(form.ComboBox10, 7);
    Transfer(form.Button39);
    EXPECT_TRUE(modal_.BoxTexts().empty()) << ::testing::PrintToString(modal_.BoxTexts());
    EXPECT_GE(SentCount(CMD_PICTURE_DATA), 1) << Codes();
    EXPECT_EQ(SimAreas(), before);  // picture 7 goes back as it was read
}

// A reply is taken only while a read of it waits: a keyboard that sends an
// area unasked does not replace what the window holds (loaded or edited and
// not yet written), and does not start the reads that follow a reply of the
// chain. The same reply, asked for, is taken.
TEST_F(WriteGuard, RepliesNobodyAskedForLeaveEveryAreaAsItIs) {
    struct Area {
        const char* Name;
        std::uint8_t Request;
        std::function<std::span<std::uint8_t>(TMainForm&)> Held;
        std::function<Bytes(const kbdsim::DeviceAreas&)> Device;
        std::uint8_t Reply;
        std::uint8_t Next;  // the request that follows it in the chain of reads (0: none)
    };
    const Area areas[] = {
        {"function layer 0", CMD_READ_FN_LAYER,
         [](TMainForm& f) { return std::span(f.FunctionLayer[0]); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.fnLayers[0].data(), 1408); },
         CMD_FN_LAYER_DATA, 0},
        {"trigger layer 0", CMD_READ_TRIG_LAYER,
         [](TMainForm& f) { return std::span(f.TriggerLayer[0]); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.trigLayers[0].data(), 2832); },
         CMD_TRIG_LAYER_DATA, 0},
        {"macro group 0", CMD_READ_MACRO, [](TMainForm& f) { return std::span(f.MacroGroup[0]); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.macros[0].data(), 2048); }, CMD_MACRO_DATA,
         0},
        {"lock keys", CMD_READ_LOCK_KEYS, [](TMainForm& f) { return std::span(f.LockKeyTable); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.lockKeys.data(), 1024); },
         CMD_LOCK_KEY_DATA, 0},
        {"picture 0", CMD_READ_PICTURE,
         [](TMainForm& f) { return std::span(f.BacklightPicture[0]); },
         [](const kbdsim::DeviceAreas& a) {
             return Of(a.pictures[0].data(), kBacklightPictureSize);
         },
         CMD_PICTURE_DATA, 0},
        {"layer state", CMD_READ_LAYER_STATE, [](TMainForm& f) { return std::span(f.LayerState); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.layerState.data(), 10); },
         CMD_LAYER_STATE_DATA, CMD_READ_LIGHTING},
        {"lighting block", CMD_READ_LIGHTING,
         [](TMainForm& f) { return std::span(f.LightingBlock); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.lighting.data(), kLightingBlockSize); },
         CMD_LIGHTING_DATA, CMD_READ_BUZZER},
        {"buzzer settings", CMD_READ_BUZZER, [](TMainForm& f) { return std::span(f.BuzzerBlock); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.buzzer.data(), kBuzzerBlockSize); },
         CMD_BUZZER_DATA, 0},
        // A version reply would start the chain of reads again, which ends
        // by reading the layer state over what the window holds.
        {"version", CMD_GET_VERSION, [](TMainForm& f) { return std::span(f.LayerState); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.layerState.data(), 10); },
         CMD_VERSION_DATA, CMD_READ_HW_CONFIG1},
        {"hardware description", CMD_READ_HW_CONFIG1,
         [](TMainForm& f) { return std::span(f.HwConfigImage).first(kHwConfigPart1Size); },
         [](const kbdsim::DeviceAreas& a) { return Of(a.hwConfig.data(), kHwConfigPart1Size); },
         CMD_HW_CONFIG1_DATA, CMD_READ_HW_CONFIG2},
    };
    TMainForm& form = Connected();
    for (const Area& area : areas) {
        SCOPED_TRACE(area.Name);
        // What the user loaded or edited, and has not written.
        const std::span<std::uint8_t> held = area.Held(form);
        for (std::size_t k = 0; k < held.size(); ++k) {
            held[k] = static_cast<std::uint8_t>(k * 7 + 3);
        }
        const Bytes kept(held.begin(), held.end());
        ASSERT_NE(kept, area.Device(SimAreas()));
        recorder_->Clear();
        const std::uint64_t reports = sim_->ReportCount();
        sim_->SetUnsolicited(area.Request, 2);
        ASSERT_TRUE(PumpUntil([&] { return sim_->ReportCount() > reports + 20; }));
        sim_->SetUnsolicited(area.Request, -1);
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(Bytes(held.begin(), held.end()), kept);
        EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();

        // Asked for, the same reply is taken.
        form.StartDownload(nullptr, area.Reply, area.Request, 0, 0);
        EXPECT_TRUE(
            PumpUntil([&] { return Bytes(held.begin(), held.end()) == area.Device(SimAreas()); }));
        if (area.Next != 0) {
            EXPECT_TRUE(PumpUntil([&] { return SentCount(area.Next) == 1; })) << Codes();
        }
        PumpUntil([&] { return form.PendingDownloads.empty(); });
    }
}

}  // namespace

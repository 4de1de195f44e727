// The whole chain of reads after connecting, in process and over the
// simulator's socket, and what every setter and upload of these editors does
// without the keyboard, when the keyboard goes or when the window closes.
#include <optional>

#include "ChainFixture.h"
#include "RunFolder.h"
#include "SocketServer.h"
#include "hid/Backends.h"

namespace {

class Chain : public ChainFixture {
protected:
    void TearDown() override {
        ChainFixture::TearDown();
        server_.reset();
        socketDir_.reset();
    }

    // The simulated keyboard served on a socket, reached through the
    // program's own socket backend.
    TMainForm& StartOverSocket() {
        form_.reset();
        hid::RemoveAllBackends();
        sim_ = kbdsim::Simulator::Create();
        socketDir_.emplace("kv-chain");
        const std::string socket = socketDir_->String() + "/kbdsim.sock";
        server_ = std::make_unique<kbdsim::SocketServer>(sim_, socket);
        std::string error;
        EXPECT_TRUE(server_->Start(error)) << error;
        recorder_ = std::make_shared<RecordingBackend>(hid::MakeSocketBackend(socket));
        hid::InstallBackend(recorder_);
        return Start();
    }

    // Something of every area that differs from the factory settings.
    void Distinguish() {
        sim_->WithModel([](kbdsim::KeyboardModel& m) {
            kbdsim::DeviceAreas& a = m.Areas();
            a.layerState = {3, 1, 0, 0, 1, 0, 1, 0, 0, 6};
            a.lighting[lighting::kCurrentEffect] = 4;
            a.lighting[lighting::kRed] = 11;
            a.lighting[lighting::kGreen] = 22;
            a.lighting[lighting::kBlue] = 33;
            a.lighting[lighting::EffectSpeed(4)] = 50;
            a.lighting[lighting::kEffectParams + 4] = 17;
            a.lighting[lighting::kPowerOffFlags] = 0x11;
            a.buzzer[0] = 0xE8;  // 1000 Hz
            a.buzzer[1] = 0x03;
            a.buzzer[2] = 20;
        });
    }

    std::unique_ptr<kbdsim::SocketServer> server_;
    std::optional<RunFolder> socketDir_;
};

TEST_F(Chain, ReadsEachAreaOnceInOrderAndShowsIt) {
    for (bool socket : {false, true}) {
        TMainForm& form = socket ? StartOverSocket() : StartWith();
        Distinguish();
        ConnectKeyboard(form);
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(SentCodesWithoutRetries(),
                  (std::vector<int>{CMD_GET_VERSION, CMD_READ_HW_CONFIG1, CMD_READ_HW_CONFIG2,
                                    CMD_READ_LAYER_STATE, CMD_READ_LIGHTING, CMD_READ_BUZZER}))
            << (socket ? "socket" : "in process");
        const kbdsim::DeviceAreas areas = SimAreas();
        EXPECT_EQ(form.LayerState, areas.layerState);
        EXPECT_EQ(form.LightingBlock, areas.lighting);
        EXPECT_EQ(form.BuzzerBlock, areas.buzzer);
        EXPECT_EQ(Colour(form.FLIcons[3]), kTop);
        EXPECT_EQ(Colour(form.FLIcons[5]), kOn);
        EXPECT_EQ(Colour(form.FLIcons[1]), kOff);
        EXPECT_EQ(form.ComboBox3->ItemIndex(), 6);
        EXPECT_EQ(form.TrackBar4->Max(), 22);
        EXPECT_EQ(form.TrackBar4->Position(), 4);
        EXPECT_EQ(form.TrackBar5->Position(), 50);
        EXPECT_EQ(form.TrackBar6->Position(), 17);
        EXPECT_EQ(form.TrackBar1->Position(), 11);
        EXPECT_EQ(form.TrackBar3->Position(), 33);
        EXPECT_TRUE(form.CheckBox11->Checked());
        EXPECT_TRUE(form.CheckBox14->Checked());
        EXPECT_FALSE(form.CheckBox13->Checked());
        EXPECT_EQ(form.Edit_Freq->Text(), "1000");
        EXPECT_EQ(form.tb_BuzzerVolume->Position(), 20);
        EXPECT_TRUE(modal_.BoxTexts().empty());
    }
}

TEST_F(Chain, WithoutTheKeyboardEverySetterRefusesAndSendsNothing) {
    TMainForm& form = StartWith();
    ExpectRefusedWithoutKeyboard({form.Button11, form.Button12, form.Button21, form.Button22,
                                  form.Button23, form.Button24, form.Button25, form.Button26,
                                  form.Button49, form.Button54});
}

TEST_F(Chain, AnUploadLeavesItsButtonAloneOnceTheWindowCloses) {
    for (int which = 0; which < 3; ++which) {
        TMainForm& form = StartWith();
        ConnectKeyboard(form);
        TButton* button = which == 0 ? form.Button11 : which == 1 ? form.Button21 : form.Button54;
        WhileSending([&] { form.Close(); });
        Press(button);
        EXPECT_EQ(form.Closing, 1);
        EXPECT_EQ(form.RwHid, nullptr);
        EXPECT_FALSE(button->Enabled()) << button->Name();
    }
}

TEST_F(Chain, AnUploadEndsWhenTheKeyboardIsLost) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    WhileSending([&] { sim_->Unplug(); });
    Press(form.Button54);
    EXPECT_TRUE(form.Button54->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    // Back again, the chain runs once more and fills the editors.
    recorder_->Clear();
    sim_->Replug();
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return ChainEnded(form); })) << Codes();
}

// A button waiting for a reply these handlers take comes on again with the
// whole reply, or when the device is lost and the reply cannot come.
TEST_F(Chain, ADownloadWaitingForTheLightingBlockEndsWithItOrWithTheDevice) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    form.StartDownload(form.Button22, CMD_LIGHTING_DATA, CMD_READ_LIGHTING, 0, 0);
    EXPECT_FALSE(form.Button22->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return form.Button22->Enabled(); }));
    // The reply was taken whole: it asks for the buzzer settings again.
    EXPECT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_BUZZER) == 2; }));

    sim_->TruncateNextReply();
    form.StartDownload(form.Button22, CMD_LIGHTING_DATA, CMD_READ_LIGHTING, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return form.Assemblers.For(CMD_LIGHTING_DATA).Held() == 6 * 56; }));
    ProcessMessages();
    EXPECT_FALSE(form.Button22->Enabled());
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Button22->Enabled(); }));
    EXPECT_EQ(form.Assemblers.For(CMD_LIGHTING_DATA).Held(), 0);
}

}  // namespace

// Connecting to the simulated keyboard with the real main window: the poll,
// the version check, the chain of reads, a lost device and a failed write.
#include <atomic>
#include <chrono>
#include <memory>

#include "KbdsimWindowFixture.h"
#include "ProtocolCodes.h"

namespace {

using Connection = KbdsimWindowFixture;
using Clock = std::chrono::steady_clock;

kbdsim::SimConfig WithVersions(std::uint8_t hw, std::uint8_t fw, std::uint8_t bl) {
    kbdsim::SimConfig config;
    config.model.versions = {hw, fw, bl};
    return config;
}

TEST_F(Connection, ChainOfReadsRunsInOrderAndTheCaptionShowsTheVersions) {
    struct Case {
        std::uint8_t hw, fw, bl;
        bool buzzer;
        const char* caption;
    };
    for (const Case& c : {Case{1, 4, 1, true, "   HwVer:0.1   FwVer:0.4   BootLoaderVer:0.1"},
                          Case{2, 3, 2, false, "   HwVer:0.2   FwVer:0.3   BootLoaderVer:0.2"}}) {
        kbdsim::SimConfig config = WithVersions(c.hw, c.fw, c.bl);
        config.model.hwConfig = kbdsim::BuildHwConfigImage({.buzzer = c.buzzer});
        TMainForm& form = StartWith(config);
        EXPECT_EQ(form.Caption(), kDisconnectedCaption);
        ConnectKeyboard(form);
        // Nothing follows the buzzer settings.
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(SentCodesWithoutRetries(),
                  (std::vector<int>{CMD_GET_VERSION, CMD_READ_HW_CONFIG1, CMD_READ_HW_CONFIG2,
                                    CMD_READ_LAYER_STATE, CMD_READ_LIGHTING, CMD_READ_BUZZER}));
        EXPECT_EQ(form.Caption(), std::string(kKeyboardConnectedCaption) + c.caption);
        EXPECT_EQ(form.CompatFlags, 0);
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_EQ(form.HwConfigImage, config.model.hwConfig);
        EXPECT_EQ(form.GroupBox19->Visible(), c.buzzer);
        EXPECT_TRUE(form.Button38->Enabled());
        EXPECT_TRUE(form.Button48->Enabled());
        for (TButton* button : {form.Button44, form.Button45, form.Button46, form.Button47}) {
            EXPECT_FALSE(button->Enabled()) << button->Name();
        }
        EXPECT_TRUE(modal_.BoxTexts().empty());
    }
}

TEST_F(Connection, VersionsThatDoNotFitSendTheKeyboardToItsBootLoader) {
    TMainForm& form = StartWith(WithVersions(1, 3, 1));
    form.Button38->SetEnabled(true);
    // From a tall tab, so that the height seen in the box is the system tab's.
    form.PageControl1->SetActivePage(form.TabSheet2);
    form.PageControl1Change(form.PageControl1);
    ASSERT_EQ(form.Height(), 740);
    int sentWhileShown = -1;
    int heightWhileShown = 0;
    TTabSheet* tabWhileShown = nullptr;
    modal_.WhileShown([&] {
        sentWhileShown = SentCount(CMD_ENTER_BOOT_LOADER);
        heightWhileShown = form.Height();
        tabWhileShown = form.PageControl1->ActivePage();
    });
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_ENTER_BOOT_LOADER) == 1; }));
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(170)});
    // The system tab was shown, at its height, before the message; the
    // switch was sent only once the message was closed.
    EXPECT_EQ(tabWhileShown, form.TabSheet13);
    EXPECT_EQ(heightWhileShown, 530);
    EXPECT_EQ(sentWhileShown, 0);
    EXPECT_EQ(form.CompatFlags, 0x04);
    EXPECT_FALSE(form.Button38->Enabled());
    EXPECT_FALSE(form.Button48->Enabled());
    EXPECT_EQ(form.Caption(), kDisconnectedCaption);  // not changed by the check
    EXPECT_EQ(SentCount(CMD_READ_HW_CONFIG1), 0);     // no configuration is read

    // The keyboard restarts as its boot loader; the poll finds it.
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    ASSERT_TRUE(PumpUntil([&] { return form.RwHid->GetLinkState() == LINK_BOOT_LOADER; }));
    EXPECT_TRUE(PumpUntil([&] { return recorder_->SentCodes().back() == BL_CMD_GET_VERSION; }));
}

TEST_F(Connection, UnplugShowsDisconnectAndThePollReconnectsWithinASecondOfReplugging) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Caption() == kDisconnectedCaption; }));
    EXPECT_EQ(form.RwHid->GetLinkState(), LINK_NONE);
    EXPECT_TRUE(form.Timer1->Enabled());
    // Nothing else changes: the buttons and the description stay.
    EXPECT_TRUE(form.Button38->Enabled());
    EXPECT_NE(form.HwConfigImage[kbdsim::hw::Columns], 0);
    // A failed write makes the writer and the reader both report the loss;
    // the second report changes nothing.
    PostMessage(form.Handle(), WM_HID_CLOSED, 0, 0);
    ProcessMessages();
    EXPECT_EQ(form.Caption(), kDisconnectedCaption);
    EXPECT_TRUE(form.Timer1->Enabled());

    recorder_->Clear();
    const auto replugged = Clock::now();
    sim_->Replug();
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LAYER_STATE) == 1; }));
    // The poll ticks once a second; a little more for a loaded machine.
    EXPECT_LT(Clock::now() - replugged, std::chrono::milliseconds(1800));
    EXPECT_EQ(recorder_->SentCodes().front(), CMD_GET_VERSION);
    EXPECT_NE(form.Caption().find("(KeyBoard Connected)"), std::string::npos);
}

TEST_F(Connection, PartialReplyStopsTheChainAndTheNextConnectionReadsItWhole) {
    TMainForm& form = StartWith();
    recorder_->SetBeforeWrite([&](const SentFrame& frame) {
        if (frame[0] == CMD_READ_HW_CONFIG1) {
            sim_->TruncateNextReply();
            recorder_->SetBeforeWrite(nullptr);
        }
    });
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_HW_CONFIG1) == 1; }));
    ASSERT_TRUE(
        PumpUntil([&] { return form.Assemblers.For(CMD_HW_CONFIG1_DATA).Held() == 7 * 56; }));
    ProcessMessages();
    EXPECT_EQ(SentCount(CMD_READ_HW_CONFIG2), 0);  // the chain stopped at its step
    EXPECT_EQ(form.HwConfigImage[kbdsim::hw::Columns], 0);

    // Lost and found again: the half block is not glued to the new reply.
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    sim_->Replug();
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LAYER_STATE) == 1; })) << Codes();
    const kbdsim::HwConfigImage expected = kbdsim::BuildHwConfigImage({});
    EXPECT_EQ(form.HwConfigImage, expected);
}

TEST_F(Connection, FailedWriteShowsText210OnceAndThePollReconnects) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    sim_->SetFailWrites(true);
    modal_.WhileShown([&] { sim_->SetFailWrites(false); });
    form.SendCommand(CMD_READ_LOCK_KEYS, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !modal_.BoxTexts().empty(); }));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return form.Caption().find("(KeyBoard Connected)") != std::string::npos &&
                   form.RwHid->GetLinkState() == LINK_KEYBOARD;
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(210)});
}

// A device that keeps raising the same box while it is open (a box runs a
// message loop) must not open it again inside itself: the boxes would nest
// until the stack ran out.
TEST_F(Connection, ABoxADeviceRaisesAgainIsNotOpenedInsideItself) {
    struct Case {
        const char* name;
        kbdsim::SimConfig config;
        int text;
        std::function<void(TMainForm&)> start;     // raises the box the first time
        std::chrono::milliseconds open;            // how long the box stays open
        std::function<bool(TMainForm&)> repeated;  // the trigger came again meanwhile
        std::function<void()> stop;
    };
    std::uint32_t losses = 0;
    std::uint64_t reports = 0;
    const Case cases[] = {
        {"failed writes with poll ticks", kbdsim::SimConfig{}, 210,
         [&](TMainForm& form) {
             ConnectKeyboard(form);
             sim_->SetFailWrites(true);
             losses = form.DeviceLosses;
             form.SendCommand(CMD_READ_LOCK_KEYS, 0, 0);
         },
         std::chrono::milliseconds(2300),  // two ticks of the poll, each writing again
         [&](TMainForm& form) { return form.DeviceLosses >= losses + 3; },
         [&] { sim_->SetFailWrites(false); }},
        {"repeated version replies", WithVersions(1, 3, 1), 170,
         [&](TMainForm& form) {
             sim_->SetUnsolicited(CMD_GET_VERSION, 4);
             reports = sim_->ReportCount();
             Poll(form);
         },
         std::chrono::milliseconds(300),
         [&](TMainForm&) { return sim_->ReportCount() >= reports + 20; },
         [&] { sim_->SetUnsolicited(0, -1); }},
    };
    for (const Case& c : cases) {
        TMainForm& form = StartWith(c.config);
        modal_.ClearLog();
        bool repeated = false;
        modal_.WhileShown([&] {
            const auto until = Clock::now() + c.open;
            PumpUntil([&] { return Clock::now() >= until; });
            repeated = c.repeated(form);
            c.stop();
        });
        c.start(form);
        ASSERT_TRUE(PumpUntil([&] { return !modal_.BoxTexts().empty(); })) << c.name;
        ProcessMessages();
        EXPECT_TRUE(repeated) << c.name;
        EXPECT_EQ(modal_.BoxTexts()[0], Text(c.text)) << c.name;
        for (const auto& shown : modal_.Log()) {
            EXPECT_EQ(
                std::count(shown.OpenBoxes.begin(), shown.OpenBoxes.end(), shown.BoxRequest.Text),
                0)
                << c.name << ": \"" << shown.BoxRequest.Text << "\" opened inside itself";
        }
    }
}

// A version reply lost or cut short is asked for again, about a second
// later, and the keyboard connects.
TEST_F(Connection, ALostVersionReplyIsAskedForAgain) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "dropped");
        TMainForm& form = StartWith();
        if (cut) {
            sim_->TruncateNextReply();
        } else {
            sim_->DropNextReply();
        }
        Poll(form);
        ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_HW_CONFIG1) == 1; },
                              std::chrono::seconds(3)));
        EXPECT_EQ(SentCount(CMD_GET_VERSION), 2);
        EXPECT_EQ(form.DeviceLosses, 0u);  // asked again on the same connection
        EXPECT_NE(form.Caption().find("(KeyBoard Connected)"), std::string::npos);
    }
}

// A keyboard that never answers its version request is asked four times, a
// second apart; then the title says it does not answer and the device is
// given up and looked for again, as after an unplug. Meanwhile nothing is
// written to it.
TEST_F(Connection, AKeyboardThatNeverAnswersIsGivenUpAndLookedForAgain) {
    TMainForm& form = StartWith();
    std::shared_ptr<kbdsim::Simulator> sim = sim_;
    auto answer = std::make_shared<std::atomic<bool>>(false);
    recorder_->SetBeforeWrite([sim, answer](const SentFrame& frame) {
        if (frame[0] == CMD_GET_VERSION && !answer->load()) {
            sim->DropNextReply();
        }
    });
    const auto start = Clock::now();
    Poll(form);
    modal_.ClearLog();
    Press(form.Button2);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});
    ASSERT_TRUE(PumpUntil([&] { return form.NotAnswering; }, std::chrono::seconds(6)));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_EQ(recorder_->SentCodes(), std::vector<int>(4, CMD_GET_VERSION));
    EXPECT_EQ(form.Caption(), StateCaption(Text(710)));
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    EXPECT_EQ(form.RwHid->GetLinkState(), LINK_NONE);
    EXPECT_EQ(form.Caption(), StateCaption(Text(710)));

    // Found again, it answers this time.
    answer->store(true);
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LAYER_STATE) == 1; }));
    EXPECT_NE(form.Caption().find("(KeyBoard Connected)"), std::string::npos);
    EXPECT_FALSE(form.NotAnswering);
}

// Writes that keep failing (the device is closed and found again every
// second, and fails again) are told once, and the title says so until a
// write goes through; a failure after that is told again.
TEST_F(Connection, AWriteFailureIsToldOnceUntilAWriteGoesThrough) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    modal_.ClearLog();
    sim_->SetFailWrites(true);
    const std::uint32_t losses = form.DeviceLosses;
    form.SendCommand(CMD_READ_LOCK_KEYS, 0, 0);
    ASSERT_TRUE(
        PumpUntil([&] { return form.DeviceLosses >= losses + 3; }, std::chrono::seconds(5)));
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(210)});
    EXPECT_EQ(form.Caption(), StateCaption(Text(711)));

    sim_->SetFailWrites(false);
    ASSERT_TRUE(
        PumpUntil([&] { return form.Caption().find("(KeyBoard Connected)") != std::string::npos; },
                  std::chrono::seconds(3)));
    EXPECT_FALSE(form.WritesFailing);
    sim_->SetFailWrites(true);
    form.SendCommand(CMD_READ_LOCK_KEYS, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return modal_.BoxTexts().size() == 2; }));
    sim_->SetFailWrites(false);
}

}  // namespace

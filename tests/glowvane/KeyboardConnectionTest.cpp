// The keyboard connection and the band protocol: the handshake with the
// simulated keyboard, the frames each step sends (on a scripted fake
// device), the band report, the commands, a refused firmware and a lost
// device.
#include <array>
#include <thread>

#include "BandProtocol.h"
#include "GlowvaneFixture.h"
#include "SwingLevel.h"
#include "UvLevel.h"
#include "hid/FakeHid.h"

namespace {

using KeyboardConnection = GlowvaneFixture;

const std::string kConnected =
    "Q7-ORV Music Spectrum V1.0 Beta (Connected) HwVer:0.1 FwVer:0.4 MsVer:0.1";
const std::string kDisconnected = "Q7-ORV Music Spectrum V1.0 Beta (Disconnected)";

TEST_F(KeyboardConnection, HandshakeThenBandReportsOfTheLiveSpectrum) {
    WriteSettings();
    TestForm1& form = Start();
    Connect(form);
    EXPECT_EQ(form.Caption(), kConnected);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_EQ(form.Timer2->Interval(), 50u);
    const KeyboardInfo& info = form.State->KeyboardInfo;
    EXPECT_EQ(info.VersionBytes[0], CMD_MS_GET_VERSION);
    EXPECT_EQ(info.VersionBytes[3], 0x01);
    EXPECT_EQ(info.BandsReplyCode, CMD_MS_GET_BANDS);
    EXPECT_EQ(info.BandCount, 22);
    EXPECT_EQ(info.LevelScale, 20);
    EXPECT_EQ(info.ModeBytes[0], REPORT_MODE_DEVICE_SCALE);
    EXPECT_TRUE(
        PumpUntil([&] { return sim_->WithModel([](auto& m) { return m.Music().Started(); }); }));

    // One report, by hand, of the tone as it plays now, once the reports of
    // the ticks before have gone out.
    form.Timer2->SetEnabled(false);
    HoldWatchdog(form);
    WaitUntilWritten(form);
    sim_->WithModel([](kbdsim::KeyboardModel& m) { m.Music().ClearBandFrames(); });
    Play(Bin20Tone(), 2);
    form.Timer2Timer(form.Timer2);
    ASSERT_TRUE(PumpUntil([&] { return !BandFrames().empty(); }));
    const kbdsim::Frame frame = BandFrames().front().frame;
    EXPECT_EQ(frame[0], CMD_MS_BAND_LEVELS);
    EXPECT_EQ(frame[1], 22);
    // Every keyboard band sits on bin 20, where the tone is:
    // 20 x 0.191666 x ln(1588.5) = 28.25.
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(frame[2 + i], 28) << i;
    }
    // The level of the window's swing (about 65 to 191), lifted by the
    // compression.
    SwingLevel swing;
    for (std::uint8_t sample : form.State->SampleWindow) {
        swing.Add(sample);
    }
    EXPECT_NEAR(swing.Level(), 125, 2);
    EXPECT_EQ(frame[BAND_FRAME_LEVEL], static_cast<int>(CompressUvLevel(swing.Level(), 0.35)));
    EXPECT_NEAR(form.State->DeviceBandLevels[0], 1587.5, 5.0);
}

TEST_F(KeyboardConnection, EachStepSendsItsFrameAndTheCommandsTheirs) {
    hid::RemoveAllBackends();
    auto fake = std::make_shared<hid::FakeHidBackend>();
    hid::InstallBackend(fake);
    auto keyboard = fake->Add(0x0483, 0x8601, 2);
    WriteSettings();
    TestForm1& form = Start();
    form.Timer1->SetEnabled(false);
    // The frames written, once there are `count`, and whether each is a band
    // report. Once the mode reply came, the band report's timer adds its
    // frames between the commands whenever it fires.
    auto isBand = [](const hid::FakeReport& report) { return report[1] == CMD_MS_BAND_LEVELS; };
    auto written = [&](std::size_t count, bool bands) {
        std::vector<hid::FakeReport> frames;
        EXPECT_TRUE(PumpUntil([&] {
            frames = keyboard->Written();
            std::erase_if(frames, [&](const hid::FakeReport& r) { return isBand(r) != bands; });
            return frames.size() >= count;
        }));
        return frames;
    };
    auto commands = [&](std::size_t count) { return written(count, false); };
    auto command = [](std::uint8_t code) {
        hid::FakeReport report{};
        report[1] = code;
        return report;
    };

    // Before any mode reply "Start" runs the band report at the design's
    // 20 ms, and nothing is sent while no device is open.
    form.Start1Click(form.Start1);
    EXPECT_TRUE(form.Timer2->Enabled());
    EXPECT_EQ(form.Timer2->Interval(), 20u);
    form.Stop2Click(form.Stop2);
    EXPECT_FALSE(form.Timer2->Enabled());

    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(commands(1), std::vector{command(CMD_MS_GET_VERSION)});
    keyboard->PushReport({0, CMD_MS_GET_VERSION, 0x10, 0x12, 0x01});
    EXPECT_EQ(commands(2).back(), command(CMD_MS_GET_BANDS));
    EXPECT_EQ(form.Caption(),
              "Q7-ORV Music Spectrum V1.0 Beta (Connected) HwVer:1.0 FwVer:1.2 MsVer:0.1");
    keyboard->PushReport({0, CMD_MS_GET_BANDS, 5, 3});
    EXPECT_EQ(commands(3).back(), command(CMD_MS_GET_MODE));
    keyboard->PushReport(
        {0, CMD_MS_GET_MODE, 9, 9, 9, 9, 9, 9, 9, REPORT_MODE_HALF_COUNT, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(commands(4).back(), command(CMD_MS_START));
    EXPECT_TRUE(form.Timer2->Enabled());
    EXPECT_EQ(form.Timer2->Interval(), 50u);
    const KeyboardInfo& info = form.State->KeyboardInfo;
    EXPECT_EQ(info.BandCount, 5);
    EXPECT_EQ(info.LevelScale, 3);
    EXPECT_EQ(info.ModeBytes[0], REPORT_MODE_HALF_COUNT);
    EXPECT_EQ(info.ModeBytes[7], 7);
    // A mode reply that comes again starts again.
    keyboard->PushReport({0, CMD_MS_GET_MODE, 0, 0, 0, 0, 0, 0, 0, REPORT_MODE_HALF_COUNT});
    EXPECT_EQ(commands(5).back(), command(CMD_MS_START));
    EXPECT_EQ(form.Timer2->Interval(), 50u);
    // Replies of other codes, and short frames of those codes from the
    // keyboard's other traffic, change nothing.
    const int replies = form.reportMessages;
    keyboard->PushReport({0, 0x70, 1, 2, 3});
    ASSERT_TRUE(PumpUntil([&] { return form.reportMessages > replies; }));

    form.Timer2->SetEnabled(false);
    const std::size_t bands = written(0, true).size();
    form.Timer2Timer(form.Timer2);
    const hid::FakeReport band = written(bands + 1, true).back();
    EXPECT_EQ(band[1], CMD_MS_BAND_LEVELS);
    EXPECT_EQ(band[2], 5);
    for (int i = 3; i < 65; ++i) {
        EXPECT_EQ(band[i], 0) << i;  // no sound yet: silent bands, level 0
    }

    form.SpeedButton1Click(form.SpeedButton1);
    form.N2->Click();
    form.Start1Click(form.Start1);
    const auto all = commands(8);
    EXPECT_EQ(all[5], command(CMD_MS_PREVIOUS));
    EXPECT_EQ(all[6], command(CMD_MS_NEXT));
    EXPECT_EQ(all[7], command(CMD_MS_START));
    EXPECT_EQ(all.size(), 8u);
    EXPECT_TRUE(modal_.Log().empty());
}

// A keyboard that repeats its refused version reply every 4 ms while the box
// is open (it runs a message loop) must not get the box opened inside
// itself: the boxes would nest until the stack ran out.
TEST_F(KeyboardConnection, RepeatedRefusedVersionRepliesOpenOneBoxAtATime) {
    kbdsim::SimConfig config;
    config.model.music.version = 0x02;
    StartKeyboard(config);
    WriteSettings();
    TestForm1& form = Start();
    int repliesWhileOpen = 0;
    modal_.WhileShown([&] {
        const int before = form.reportMessages;
        PumpFor(std::chrono::milliseconds(300));
        repliesWhileOpen = form.reportMessages - before;
        sim_->SetUnsolicited(0, -1);
    });
    sim_->SetUnsolicited(CMD_MS_GET_VERSION, 4);
    form.Timer1Timer(form.Timer1);
    ASSERT_TRUE(PumpUntil([&] { return !modal_.Log().empty(); }));
    ProcessMessages();
    EXPECT_GE(repliesWhileOpen, 20);
    for (const auto& shown : modal_.Log()) {
        EXPECT_TRUE(shown.OpenBoxes.empty()) << "a box inside \"" << shown.OpenBoxes[0] << '"';
    }
}

// A keyboard flooding mode replies faster than the window handles them: only
// the reports the receive queue still holds get a message, so the messages
// waiting for the window stay bounded however long the flood lasts.
TEST_F(KeyboardConnection, AFloodOfRepliesPostsNoMoreThanTheReceiveQueueHolds) {
    WriteSettings();
    TestForm1& form = Start();
    Connect(form);
    form.Timer2->SetEnabled(false);
    const int before = form.reportMessages;
    sim_->SetUnsolicited(CMD_MS_GET_MODE, 0);
    // The window is busy: nothing is handled while the reader floods.
    const std::uint64_t start = sim_->ReportCount();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sim_->ReportCount() - start < 4 * REPORT_QUEUE_CAPACITY &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sim_->SetUnsolicited(0, -1);
    ASSERT_GE(sim_->ReportCount() - start, 4 * REPORT_QUEUE_CAPACITY);
    ProcessMessages();
    // The queue's reports, and the one or two the reader held meanwhile.
    EXPECT_LE(form.reportMessages - before, static_cast<int>(REPORT_QUEUE_CAPACITY) + 2);
}

// A keyboard that repeats its mode reply faster than the band report's
// interval still gets its band reports: a repeat does not start the interval
// afresh, so the lights go on following the music.
TEST_F(KeyboardConnection, RepeatedModeRepliesDoNotHoldBackTheBandReports) {
    WriteSettings();
    TestForm1& form = Start();
    Connect(form);
    sim_->SetUnsolicited(CMD_MS_GET_MODE, 4);
    PumpFor(std::chrono::milliseconds(100));
    sim_->WithModel([](kbdsim::KeyboardModel& m) { m.Music().ClearBandFrames(); });
    PumpFor(std::chrono::milliseconds(600));
    const std::size_t reports = BandFrames().size();
    sim_->SetUnsolicited(0, -1);
    EXPECT_GE(reports, 6u);
    EXPECT_EQ(form.Timer2->Interval(), 50u);
}

TEST_F(KeyboardConnection, ARefusedFirmwareIsShownAndGetsNothingButCommands) {
    for (std::uint8_t version : {0x02, 0x11}) {
        SCOPED_TRACE(int{version});
        hid::RemoveAllBackends();
        auto fake = std::make_shared<hid::FakeHidBackend>();
        hid::InstallBackend(fake);
        auto keyboard = fake->Add(0x0483, 0x8601, 2);
        WriteSettings();
        modal_.ClearLog();
        TestForm1& form = Start();
        form.Timer1Timer(form.Timer1);
        keyboard->PushReport({0, CMD_MS_GET_VERSION, 0x10, 0x12, version});
        ASSERT_TRUE(PumpUntil([&] { return !modal_.Log().empty(); }));
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{"Unsupported firmware version!"});
        EXPECT_EQ(form.Caption(),
                  "Q7-ORV Music Spectrum V1.0 Beta (Unsupported firmware version!)");
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_FALSE(form.Timer2->Enabled());
        // The device stays open: "Next" still goes out, and nothing before it
        // but the version request.
        form.SpeedButton2Click(form.SpeedButton2);
        ASSERT_TRUE(PumpUntil([&] { return keyboard->WrittenCount() >= 2; }));
        const auto written = keyboard->Written();
        EXPECT_EQ(written[0][1], CMD_MS_GET_VERSION);
        EXPECT_EQ(written[1][1], CMD_MS_NEXT);
    }
}

TEST_F(KeyboardConnection, ALostKeyboardIsPolledForAgainAndStreamsWhenItComesBack) {
    WriteSettings();
    TestForm1& form = Start();
    Connect(form);
    form.SpeedButton1Click(form.SpeedButton1);  // Previous: pattern 3 of 0 to 3
    EXPECT_TRUE(PumpUntil(
        [&] { return sim_->WithModel([](auto& m) { return m.Music().Effect(); }) == 3; }));

    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    EXPECT_EQ(form.Caption(), kDisconnected);
    EXPECT_FALSE(form.Timer2->Enabled());
    EXPECT_EQ(form.RwHid->GetLinkState(), LINK_NONE);
    form.Timer2Timer(form.Timer2);  // nothing to send to
    form.Timer1Timer(form.Timer1);  // nothing to find
    EXPECT_EQ(form.RwHid->GetLinkState(), LINK_NONE);

    sim_->Replug();
    Connect(form);
    EXPECT_EQ(form.Caption(), kConnected);
}

TEST_F(KeyboardConnection, AKeyboardWithMoreThan22BandsGetsFramesOf22) {
    kbdsim::SimConfig config;
    config.model.music.bands = 30;
    StartKeyboard(config);
    WriteSettings();
    TestForm1& form = Start();
    Connect(form);
    EXPECT_EQ(form.State->KeyboardInfo.BandCount, 30);
    form.Timer2->SetEnabled(false);
    sim_->WithModel([](kbdsim::KeyboardModel& m) { m.Music().ClearBandFrames(); });
    form.Timer2Timer(form.Timer2);
    // The simulated keyboard records only frames that keep their bands
    // before the level byte.
    ASSERT_TRUE(PumpUntil([&] { return !BandFrames().empty(); }));
    EXPECT_EQ(BandFrames().front().frame[1], 22);
}

}  // namespace

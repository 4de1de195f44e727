#pragma once
// A program folder of its own for each test, a 96 pixels-per-inch screen, an
// answerer for the message boxes, generated sound in place of the sound
// server and the simulated keyboard on the HID side. The window counts the
// audio packets it handled, so tests wait for exactly the packets they
// played.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Form1.h"
#include "LinkWritten.h"
#include "LocalBackend.h"
#include "ProgramFolder.h"
#include "PumpUntil.h"
#include "RunFolder.h"
#include "Screen.h"
#include "audio/GeneratedSource.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

// The window, counting the audio packets and report messages it handled.
class TestForm1 : public TForm1 {
public:
    explicit TestForm1(TComponent* owner) : TForm1(owner) {}
    int audioMessages = 0;
    int reportMessages = 0;

    void Dispatch(TMessage& message) override {
        TForm1::Dispatch(message);
        if (message.Msg == WM_AUDIO_DATA) {
            ++audioMessages;
        }
        if (message.Msg == WM_HID_REPORT) {
            ++reportMessages;
        }
    }
};

class GlowvaneFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRate = 48000;
    // The bin every band has when the settings file names none: bin 20.
    static constexpr double kBin20Hz = 20.0 * kRate / 4096;

    void SetUp() override {
        run_.emplace("glowvane");
        folder_ = run_->Path();
        SetProgramFolder(folder_.string());
        SetScreenPixelsPerInch(96, 96);
        SetScreenSize(1920, 1080);
        source_ = std::make_shared<audio::GeneratedSource>(kRate);
        audio::SetCaptureFactory([this]() -> std::shared_ptr<audio::CaptureStream> {
            if (captureFails_) {
                return nullptr;
            }
            return source_;
        });
        StartKeyboard(kbdsim::SimConfig{});
    }

    void TearDown() override {
        form_.reset();
        hid::RemoveAllBackends();
        audio::SetCaptureFactory({});
        SetProgramFolder("");
        SetScreenPixelsPerInch(0, 0);
        SetScreenSize(0, 0);
        run_.reset();
    }

    void StartKeyboard(const kbdsim::SimConfig& config) {
        hid::RemoveAllBackends();
        sim_ = kbdsim::Simulator::Create(config);
        hid::InstallBackend(std::make_shared<kbdsim::LocalBackend>(sim_));
    }

    std::string SettingsPath() const {
        return (folder_ / "LedEffCfg" / "48000Config.ini").string();
    }
    // A settings file of this rate, so that start-up shows no rate message.
    void WriteSettings(const std::string& extra = "") {
        std::filesystem::create_directories(folder_ / "LedEffCfg");
        std::ofstream(SettingsPath()) << "[SamplingRate]\nVal=48000\n" << extra;
    }
    std::string ReadSettings() const {
        std::ifstream in(SettingsPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestForm1& Start() {
        form_.reset();
        form_ = std::make_unique<TestForm1>(nullptr);
        return *form_;
    }

    // Plays `packets` packets of `frames` (stereo) and waits until the window
    // has handled every one.
    void Play(const std::vector<std::uint8_t>& frames, int packets) {
        const int target = form_->audioMessages + packets;
        for (int i = 0; i < packets; ++i) {
            source_->PushFrames(frames);
        }
        ASSERT_TRUE(PumpUntil([&] { return form_->audioMessages >= target; }));
    }
    // A tone exactly on bin 20, a whole number of cycles per packet of 2048
    // frames, so that packets join without a seam.
    static std::vector<std::uint8_t> Bin20Tone(double amplitude = 0.5) {
        return audio::ToneFrames(kRate, kBin20Hz, amplitude, 2048);
    }

    // Polls for the keyboard now and waits until the handshake has started
    // the band reports and its start command has reached the keyboard: the
    // band reports of the ticks before that wait behind it.
    void Connect(TForm1& form) {
        form.Timer1Timer(form.Timer1);
        ASSERT_TRUE(PumpUntil([&] { return form.Timer2->Enabled() && LinkWritten(*form.RwHid); }));
    }

    // Pumped until the writer has sent every frame queued so far: the band
    // reports of earlier ticks then no longer come after what a test does.
    static void WaitUntilWritten(TForm1& form) {
        ASSERT_TRUE(PumpUntil([&] { return LinkWritten(*form.RwHid); }));
    }

    // Holds the watchdog that marks the capture silent once no block came
    // for 200 ms, and ends a silence it has marked: a packet, and one tick by
    // hand. Blocks completed while the capture is marked silent are
    // transformed as silence until the watchdog's next tick, so a test whose
    // steps before it plays took that long (a handshake on a loaded machine,
    // say) would find its tone missing however long it waited for it.
    void HoldWatchdog(TForm1& form) {
        form.Timer4->SetEnabled(false);
        Play(Bin20Tone(), 1);
        form.Timer4Timer(form.Timer4);
        ASSERT_EQ(form.State->NoAudio, 0);
    }

    std::vector<kbdsim::BandFrame> BandFrames() {
        return sim_->WithModel([](kbdsim::KeyboardModel& model) {
            const auto& frames = model.Music().BandFrames();
            return std::vector<kbdsim::BandFrame>(frames.begin(), frames.end());
        });
    }

    std::optional<RunFolder> run_;
    std::filesystem::path folder_;
    ScriptedModal modal_;
    std::shared_ptr<audio::GeneratedSource> source_;
    bool captureFails_ = false;
    std::shared_ptr<kbdsim::Simulator> sim_;
    std::unique_ptr<TestForm1> form_;
};

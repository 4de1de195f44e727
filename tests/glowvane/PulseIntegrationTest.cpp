// Glowvane end to end on a real sound server: tones played into its default
// device (a null sink) are captured, transformed and streamed to the
// simulated keyboard. Timings are read from the times at which the keyboard
// received the band frames.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BandProtocol.h"
#include "GlowvaneFixture.h"
#include "PacatPlayer.h"
#include "PulseSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

class PulseIntegration : public GlowvaneFixture {
protected:
    static void SetUpTestSuite() { session_.Start(); }
    static void TearDownTestSuite() { session_.Stop(); }

    void SetUp() override {
        if (!session_.SkipReason().empty()) {
            GTEST_SKIP() << session_.SkipReason();
        }
        ASSERT_TRUE(session_.Error().empty()) << session_.Error();
        GlowvaneFixture::SetUp();
        audio::SetCaptureFactory({});  // the sound server, not generated sound
        simStart_ = Clock::now();      // the keyboard's clock starts with it
        StartKeyboard(kbdsim::SimConfig{});
    }

    // Handles messages for `ms` milliseconds.
    static void PumpFor(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        PumpUntil([&] { return Clock::now() >= end; }, std::chrono::milliseconds(ms + 1000));
    }

    struct Received {
        Clock::time_point at;
        kbdsim::Frame frame;
    };
    std::vector<Received> Frames() {
        std::vector<Received> out;
        for (const kbdsim::BandFrame& f : BandFrames()) {
            out.push_back({simStart_ + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(f.seconds)),
                           f.frame});
        }
        return out;
    }

    // The median of band 0's byte over the frames received in [from, to).
    static int MedianBand(const std::vector<Received>& frames, Clock::time_point from,
                          Clock::time_point to) {
        std::vector<int> bytes;
        for (const Received& r : frames) {
            if (r.at >= from && r.at < to) {
                bytes.push_back(r.frame[BAND_FRAME_FIRST_BAND]);
            }
        }
        if (bytes.empty()) {
            return -1;
        }
        std::sort(bytes.begin(), bytes.end());
        return bytes[bytes.size() / 2];
    }

    // The settings file shipped for 48 kHz.
    void UseShippedSettings() {
        std::filesystem::create_directories(folder_ / "LedEffCfg");
        std::filesystem::copy_file(std::filesystem::path(KV_SHIPPED_SETTINGS) / "48000Config.ini",
                                   SettingsPath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The highest byte of any band in the frames received in [from, to).
    static int LoudestByte(const std::vector<Received>& frames, Clock::time_point from,
                           Clock::time_point to) {
        int loudest = 0;
        for (const Received& r : frames) {
            if (r.at >= from && r.at < to) {
                for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
                    loudest = std::max<int>(loudest, r.frame[BAND_FRAME_FIRST_BAND + i]);
                }
            }
        }
        return loudest;
    }

    static bool SameBands(const kbdsim::Frame& a, const kbdsim::Frame& b) {
        return std::equal(a.begin() + BAND_FRAME_FIRST_BAND,
                          a.begin() + BAND_FRAME_FIRST_BAND + DEVICE_BAND_COUNT,
                          b.begin() + BAND_FRAME_FIRST_BAND);
    }

    // A tone that plays without a gap, with a whole number of cycles in the
    // window, gives every window the same spectrum wherever the window falls
    // in it. Waits until the last eight band frames received from `from` on
    // (400 ms) carry the same bands, and not all 0; `steady` is the first of
    // them.
    bool WaitUntilSteady(Clock::time_point from, Received& steady) {
        constexpr std::ptrdiff_t kRun = 8;
        return PumpUntil([&] {
            const std::vector<Received> frames = Frames();
            const auto first = std::find_if(frames.begin(), frames.end(),
                                            [&](const Received& r) { return r.at >= from; });
            if (frames.end() - first < kRun) {
                return false;
            }
            const auto run = frames.end() - kRun;
            const bool lit = LoudestByte(frames, run->at, Clock::time_point::max()) > 0;
            if (!lit || !std::all_of(run, frames.end(), [&](const Received& r) {
                    return SameBands(r.frame, run->frame);
                })) {
                return false;
            }
            steady = *run;
            return true;
        });
    }

    // The first frame received from `from` on with a band brighter than in
    // `bright`, described; empty if there is none.
    static std::string BrighterThan(const std::vector<Received>& frames, Clock::time_point from,
                                    const kbdsim::Frame& bright) {
        for (const Received& r : frames) {
            if (r.at < from) {
                continue;
            }
            for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
                const int b = BAND_FRAME_FIRST_BAND + i;
                if (r.frame[b] > bright[b]) {
                    char text[80];
                    std::snprintf(text, sizeof text, "band %d at %d against %d, %.0f ms on", i,
                                  r.frame[b], bright[b], Ms(r.at - from).count());
                    return text;
                }
            }
        }
        return "";
    }

    // How the frames received from `from` on fell to silence: every band
    // and the level at 0.
    struct Fall {
        double silentAfter = -1;  // ms from `from` to the first silent frame
        int loudAfter = 0;        // frames after that one that were not silent
    };
    static Fall FallFrom(const std::vector<Received>& frames, Clock::time_point from) {
        Fall fall;
        for (const Received& r : frames) {
            if (r.at < from) {
                continue;
            }
            const bool silent =
                std::all_of(r.frame.begin() + BAND_FRAME_FIRST_BAND,
                            r.frame.begin() + BAND_FRAME_FIRST_BAND + DEVICE_BAND_COUNT,
                            [](std::uint8_t b) { return b == 0; }) &&
                r.frame[BAND_FRAME_LEVEL] == 0;
            if (fall.silentAfter >= 0) {
                fall.loudAfter += silent ? 0 : 1;
            } else if (silent) {
                fall.silentAfter = Ms(r.at - from).count();
            }
        }
        return fall;
    }
    // How long the frames are watched after the sound stops: well past the
    // bounds below, so that a fall which lingers shows as late, not as cut
    // off, and a frame that lights up again after the silence is seen.
    static constexpr int kFallWatchMs = 2000;

    // The bars on screen, read every 10 ms until `frames` band frames have
    // reached the keyboard from `from` on (false if they never do).
    struct Bars {
        Clock::time_point at;
        std::array<std::int32_t, UI_BAND_COUNT> tops;
    };
    bool WatchBars(TestForm1& form, Clock::time_point from, std::size_t frames,
                   std::vector<Bars>& bars) {
        auto next = Clock::now();
        return PumpUntil([&] {
            const auto now = Clock::now();
            if (now < next) {
                return false;
            }
            next += std::chrono::milliseconds(10);
            bars.push_back({now, form.State->BarTops});
            const std::vector<Received> received = Frames();
            return std::count_if(received.begin(), received.end(), [&](const Received& r) {
                       return r.at >= from;
                   }) >= static_cast<std::ptrdiff_t>(frames);
        });
    }

    // The bar standing tallest over the readings from `from` on: the one
    // whose median top is highest on screen. A single reading could catch a
    // neighbour at its height for a moment.
    static int TallestBar(const std::vector<Bars>& bars, Clock::time_point from) {
        int tallest = -1;
        std::int32_t tallestTop = 0;
        for (int b = 0; b < UI_BAND_COUNT; ++b) {
            std::vector<std::int32_t> tops;
            for (const Bars& reading : bars) {
                if (reading.at >= from) {
                    tops.push_back(reading.tops[b]);
                }
            }
            if (tops.empty()) {
                return -1;
            }
            std::sort(tops.begin(), tops.end());
            const std::int32_t top = tops[tops.size() / 2];
            if (tallest < 0 || top < tallestTop) {
                tallest = b;
                tallestTop = top;
            }
        }
        return tallest;
    }

    static inline PulseSession session_;
    Clock::time_point simStart_;
};

bool Pactl(const std::string& args) {
    return std::system(("pactl " + args + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(PulseIntegration, BandFramesEvery50MsFollowTheToneAndFallSilentWithIt) {
    PacatPlayer player(PacatPlayer::Lead::Prompt);
    ASSERT_FALSE(player.Failed());
    WriteSettings();  // every keyboard band on bin 20 (234 Hz at 48 kHz)
    TestForm1& form = Start();
    form.Show();
    ASSERT_EQ(std::uint32_t{form.State->CaptureFormat.nSamplesPerSec}, kRate);
    ASSERT_TRUE(form.Timer4->Enabled());
    Connect(form);
    EXPECT_EQ(form.State->KeyboardInfo.BandCount, 22);
    // The window's first picture is drawn whole, once two blocks of sound
    // have come, in the handler that took the second one: a few tens of
    // milliseconds, far more under a sanitizer on a busy machine, in which
    // no band frame goes out. It is made before the cadence is watched.
    ASSERT_TRUE(PumpUntil([&] { return form.State->BothBlocksFilled != 0; }));

    const int toneOnBin = player.Play(kBin20Hz, 0.5);
    PumpFor(1200);
    const int toneOffBin = player.Play(3000, 0.5);  // bin 256, far from the keyboard's bands
    PumpFor(1200);
    const int stop = player.Play(0, 0);
    PumpFor(kFallWatchMs);
    ASSERT_FALSE(player.Failed());
    const Clock::time_point onBin = player.ChangedAt(toneOnBin);
    const Clock::time_point offBin = player.ChangedAt(toneOffBin);
    const Clock::time_point silence = player.ChangedAt(stop);

    const std::vector<Received> frames = Frames();
    // Cadence, from the first frame after the tone started.
    std::vector<double> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i - 1].at >= onBin) {
            gaps.push_back(Ms(frames[i].at - frames[i - 1].at).count());
        }
    }
    ASSERT_GT(gaps.size(), 40u);
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double longest = sorted.back();
    const auto onTime =
        std::count_if(gaps.begin(), gaps.end(), [](double g) { return g >= 35.0 && g <= 65.0; });
    EXPECT_NEAR(median, 50.0, 3.0);
    // A loaded machine (or a sanitizer) may hold a tick back now and then;
    // the tick after it then comes early.
    EXPECT_GE(onTime * 4, static_cast<long>(gaps.size()) * 3);
    EXPECT_LT(longest, 500.0);

    // Steady state of each tone: from half a second after it started.
    const int on = MedianBand(frames, onBin + std::chrono::milliseconds(500), offBin);
    const int off = MedianBand(frames, offBin + std::chrono::milliseconds(500), silence);
    EXPECT_GE(on, 20);  // 20 x 0.191666 x ln(1588) = 28 for a tone right on the bin
    EXPECT_LE(off * 2, on);
    EXPECT_GE(on - off, 10);

    // Silence, for good. The window of 4096 samples (85 ms) fills with
    // silence, after pacat's and the capture's latency, and the next band
    // frame (50 ms) carries it: 120 to 200 ms measured, quiet or under load,
    // in every build. 250 ms more is for a loaded machine; a fall held back
    // by 450 ms is over by 100 ms.
    const Fall fall = FallFrom(frames, silence);
    EXPECT_GE(fall.silentAfter, 0) << "the bands never fell silent";
    EXPECT_LT(fall.silentAfter, 450);
    EXPECT_EQ(fall.loudAfter, 0) << "the bands did not stay silent";
    std::printf(
        "band frames: %zu, median gap %.1f ms (%ld of %zu within 35 to 65 ms), longest "
        "%.1f ms; band byte on bin %d, off bin %d; silent %.0f ms after the tone stopped\n",
        frames.size(), median, static_cast<long>(onTime), gaps.size(), longest, on, off,
        fall.silentAfter);
}

TEST_F(PulseIntegration, WithTheShippedSettingsEachToneLightsItsOwnBandAndBar) {
    PacatPlayer player(PacatPlayer::Lead::Prompt);
    ASSERT_FALSE(player.Failed());
    UseShippedSettings();
    TestForm1& form = Start();
    form.Show();
    EXPECT_TRUE(modal_.BoxTexts().empty());  // the file names its rate
    Connect(form);
    const ConfigBlock& config = form.State->ConfigBlock;

    const double tones[] = {100, 1000, 8000};
    std::array<int, 3> band{};
    std::array<int, 3> bar{};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(tones[t]);
        const int change = player.Play(tones[t], 0.5);
        // Read over half a second of band frames, once the tone has settled.
        const Clock::time_point from = player.ChangedAt(change) + std::chrono::milliseconds(400);
        std::vector<Bars> shown;
        ASSERT_TRUE(WatchBars(form, from, 10, shown));
        // The keyboard band with the highest median byte.
        std::array<std::vector<int>, DEVICE_BAND_COUNT> bytes;
        for (const Received& r : Frames()) {
            if (r.at >= from) {
                for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
                    bytes[i].push_back(r.frame[BAND_FRAME_FIRST_BAND + i]);
                }
            }
        }
        int best = 0;
        for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
            std::sort(bytes[i].begin(), bytes[i].end());
            if (bytes[i][bytes[i].size() / 2] > bytes[best][bytes[best].size() / 2]) {
                best = i;
            }
        }
        band[t] = best;
        EXPECT_GT(bytes[best][bytes[best].size() / 2], 50);
        // The tallest bar on screen, and the frequency it stands for.
        bar[t] = TallestBar(shown, from);
        ASSERT_GE(bar[t], 0) << "no reading of the bars after the tone settled";
        const double barHz = config.UIFreqBand[bar[t]].Freq * form.State->BinWidth;
        EXPECT_NEAR(barHz, tones[t], tones[t] * 0.1 + form.State->BinWidth);
        std::printf("%5.0f Hz: keyboard band %d (byte %d), bar %d (%.0f Hz)\n", tones[t], best,
                    bytes[best][bytes[best].size() / 2], bar[t], barHz);
    }
    EXPECT_LT(band[0], band[1]);
    EXPECT_LT(band[1], band[2]);
    EXPECT_LT(bar[0], bar[1]);
    EXPECT_LT(bar[1], bar[2]);
}

// A sink that the sound server suspends sends nothing at all: the display
// and the keyboard fall to silence through the no-audio watchdog, with no
// flash on the way, and follow the sound again once it plays. The sink is
// suspended while a tone plays steadily, so the window held when the blocks
// stop is one more window of that tone, whose spectrum every window of it
// shares: the tone plays on through a held-up player or pacat, and it has a
// whole number of cycles in the window. A gap in the held window, or a tone
// cut off before, would stand a little above the steady tone in some bands.
TEST_F(PulseIntegration, WhenTheSinkIsSuspendedTheBandsFallQuietlyAndComeBack) {
    constexpr double kBin85Hz = 85.0 * kRate / 4096;  // 996 Hz
    UseShippedSettings();
    TestForm1& form = Start();
    form.Show();
    Connect(form);

    auto player = std::make_unique<PacatPlayer>(PacatPlayer::Lead::Steady);
    ASSERT_FALSE(player->Failed());
    const int tone = player->Play(kBin85Hz, 0.5);
    Received playing;
    ASSERT_TRUE(WaitUntilSteady(player->ChangedAt(tone), playing))
        << "the tone's band frames never settled";
    const Clock::time_point stopped = Clock::now();
    const int playingLevel = LoudestByte(Frames(), playing.at, stopped);
    ASSERT_TRUE(Pactl("suspend-sink @DEFAULT_SINK@ 1"));
    player.reset();  // nothing of it is heard any more
    PumpFor(kFallWatchMs);
    EXPECT_TRUE(form.State->NoAudio);

    const std::vector<Received> frames = Frames();
    EXPECT_EQ(BrighterThan(frames, stopped, playing.frame), "");
    // The watchdog sets NoAudio on its sixth tick without a block (250 to
    // 300 ms after the last one) and the next band frame (50 ms) carries it:
    // 260 to 360 ms measured, quiet or under load, in every build. 250 ms
    // more is for a loaded machine; a fall held back by 450 ms is over by
    // 100 ms.
    const Fall fall = FallFrom(frames, stopped);
    EXPECT_GE(fall.silentAfter, 0) << "the bands never fell silent";
    EXPECT_LT(fall.silentAfter, 600);
    EXPECT_EQ(fall.loudAfter, 0) << "the bands did not stay silent";

    ASSERT_TRUE(Pactl("suspend-sink @DEFAULT_SINK@ 0"));
    player = std::make_unique<PacatPlayer>(PacatPlayer::Lead::Prompt);
    ASSERT_FALSE(player->Failed());
    const int again = player->Play(kBin85Hz, 0.5);
    PumpFor(800);
    const Clock::time_point resumed = player->ChangedAt(again) + std::chrono::milliseconds(400);
    EXPECT_FALSE(form.State->NoAudio);
    EXPECT_GT(LoudestByte(Frames(), resumed, Clock::now()), playingLevel / 2);
    std::printf("suspended sink: loudest byte %d while playing, silent %.0f ms after it stopped\n",
                playingLevel, fall.silentAfter);
}

}  // namespace

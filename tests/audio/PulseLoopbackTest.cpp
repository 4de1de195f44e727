// MyAudio against a real PulseAudio server whose default sink is a null sink:
// the private server of scripts/pulse-session.sh, never the machine's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioWindow.h"
#include "MyAudio.h"
#include "PacatPlayer.h"
#include "PulseSession.h"

namespace {

constexpr std::uint32_t kSinkRate = 48000;  // the session's null sink
constexpr std::uint32_t kPeriodFrames = kSinkRate / 100;

bool Pactl(const std::string& args) {
    return std::system(("pactl " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// Points the sound clients of this process at another server while it lives.
class ServerOverride {
public:
    explicit ServerOverride(const std::string& server) {
        if (const char* old = std::getenv("PULSE_SERVER")) {
            old_ = old;
        }
        setenv("PULSE_SERVER", server.c_str(), 1);
    }
    ~ServerOverride() {
        if (old_) {
            setenv("PULSE_SERVER", old_->c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
    }

private:
    std::optional<std::string> old_;
};

class PulseLoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session_.Start(); }
    static void TearDownTestSuite() { session_.Stop(); }
    void SetUp() override {
        if (!session_.SkipReason().empty()) {
            GTEST_SKIP() << session_.SkipReason();
        }
        ASSERT_TRUE(session_.Error().empty()) << session_.Error();
    }

    // Reads every packet that waits; calls seen(len) after each.
    template <class Seen>
    void Drain(MyAudio& audio, Seen seen) {
        std::uint32_t len = 0;
        while (
            audio.ReadSamples(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()), &len)) {
            seen(len);
        }
    }

    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(1u << 20);
    AudioWindow window_;

    static inline PulseSession session_;
};

int RisingCrossings(const std::uint8_t* samples, std::uint32_t n) {
    int crossings = 0;
    for (std::uint32_t i = 1; i < n; ++i) {
        crossings += samples[i - 1] < 128 && samples[i] >= 128;
    }
    return crossings;
}

TEST_F(PulseLoopbackTest, CapturesWhatIsPlayedAtTheSinksRateInPacketsOfOnePeriod) {
    MyAudio audio(window_.Handle());
    ASSERT_EQ(audio.StartCapture(), 1);
    WAVEFORMATEX format{};
    audio.GetCaptureFormat(&format);
    EXPECT_EQ(format.wFormatTag, 1);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, kSinkRate);
    EXPECT_EQ(format.wBitsPerSample, 8);
    EXPECT_EQ(audio.GetPeriodMs(), 10);

    // Through pacat, so that this process holds no sound-server connection
    // but the one under test.
    PacatPlayer tone(PacatPlayer::Lead::Steady);
    ASSERT_FALSE(tone.Failed());
    tone.Play(1000, 0.5);
    std::vector<std::uint32_t> lengths;
    std::vector<int> cycles;  // of each packet with the tone
    const bool heard = PumpUntil([&] {
        Drain(audio, [&](std::uint32_t len) {
            lengths.push_back(len);
            double left, right;
            audio.GetChannelLevels(&left, &right);
            if (left > 100 && right > 100) {
                // Half of full scale swings about 64 each way.
                EXPECT_NEAR(left, 127, 5);
                cycles.push_back(RisingCrossings(buffer_.data(), len));
            }
        });
        return cycles.size() >= 20;
    });
    EXPECT_TRUE(heard) << "packets with the tone: " << cycles.size() << " of " << lengths.size();
    // 1 kHz makes 10 cycles in a 10 ms packet. The player plays on through
    // hold-ups of a quarter second; a machine loaded beyond that may leave a
    // gap in a packet now and then, while a wrong rate or a wrong packet
    // length moves them all.
    const auto tenCycles =
        std::count_if(cycles.begin(), cycles.end(), [](int n) { return std::abs(n - 10) <= 1; });
    EXPECT_GE(tenCycles * 4, static_cast<long>(cycles.size()) * 3)
        << tenCycles << " of " << cycles.size() << " packets with 10 cycles";
    EXPECT_FALSE(tone.Failed());
    for (std::uint32_t len : lengths) {
        ASSERT_EQ(len, kPeriodFrames);
    }
    audio.StopCapture();
}

TEST_F(PulseLoopbackTest, FollowsTheSinksVolume) {
    MyAudio audio(window_.Handle());
    ASSERT_EQ(audio.StartCapture(), 1);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 1.0f);
    audio.SetFollowSystemVolume(true);

    for (const auto& [setting, volume] : {std::pair{"50%", 0.5f}, std::pair{"100%", 1.0f}}) {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(Pactl(std::string("set-sink-volume @DEFAULT_SINK@ ") + setting));
        EXPECT_TRUE(PumpUntil([&] {
            Drain(audio, [](std::uint32_t) {});
            return std::abs(audio.GetMasterVolume() - volume) < 0.001f;
        })) << audio.GetMasterVolume();
    }
    audio.StopCapture();
}

TEST_F(PulseLoopbackTest, ASuspendedSinkGivesNoPacketsUntilItRunsAgain) {
    MyAudio audio(window_.Handle());
    ASSERT_EQ(audio.StartCapture(), 1);
    // Packets read, and those whose bytes are all 128 (what a running null
    // sink plays) or all 0 (a packet of the silent kind).
    int packets = 0, running = 0, zeros = 0;
    auto drain = [&] {
        Drain(audio, [&](std::uint32_t len) {
            ++packets;
            const auto all = [&](std::uint8_t b) {
                return len == kPeriodFrames && std::all_of(buffer_.begin(), buffer_.begin() + len,
                                                           [&](auto x) { return x == b; });
            };
            running += all(128);
            zeros += all(0);
        });
    };
    EXPECT_TRUE(PumpUntil([&] {
        drain();
        return running > 0;
    }));
    ASSERT_TRUE(Pactl("suspend-sink @DEFAULT_SINK@ 1"));
    // What the sink played before it stopped may still come; then nothing.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    drain();
    packets = 0;
    PumpUntil([] { return false; }, std::chrono::milliseconds(400));
    drain();
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(zeros, 0);
    ASSERT_TRUE(Pactl("suspend-sink @DEFAULT_SINK@ 0"));
    running = 0;
    EXPECT_TRUE(PumpUntil([&] {
        drain();
        return running > 0;
    }));
    EXPECT_EQ(zeros, 0);
    audio.StopCapture();
}

// Needs no server at all, so it also runs where pulseaudio is not installed.
TEST(PulseLoopbackWithoutServerTest, NoServerMeansNoStart) {
    const ServerOverride none("unix:/nonexistent/kv-pulse/native");
    AudioWindow window;
    MyAudio audio(window.Handle());
    EXPECT_EQ(audio.StartCapture(), 0);
    audio.StopCapture();
}

TEST_F(PulseLoopbackTest, AServerWithoutADefaultSinkMeansNoStart) {
    std::string output;
    ASSERT_EQ(PulseSession::Script("start --no-sink", output), 0);
    std::string server, session;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PULSE_SERVER=", 0) == 0) {
            server = line.substr(13);
        } else if (line.rfind("KV_PULSE_SESSION=", 0) == 0) {
            session = line.substr(17);
        }
    }
    {
        const ServerOverride sinkless(server);
        MyAudio audio(window_.Handle());
        EXPECT_EQ(audio.StartCapture(), 0);
    }
    PulseSession::Script("stop " + session, output);
}

}  // namespace

// MyAudio on the generated source: what its capture thread queues and what
// ReadSamples makes of it.
#include "MyAudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AudioWindow.h"
#include "audio/GeneratedSource.h"

namespace {

using audio::ConstantFrames;
using audio::SwingFrames;

class MyAudioTest : public ::testing::Test {
protected:
    // Every MyAudio made while the fixture lives, audio_ included, gets source_ as its stream; the
    // destructor puts back the factory that was there before.
    MyAudioTest() {
        previous_ = audio::SetCaptureFactory([this] { return source_; });
    }
    ~MyAudioTest() override { audio::SetCaptureFactory(previous_); }

    void Start() { ASSERT_EQ(audio_->StartCapture(), 1); }

    // Queues a packet and waits for its message.
    void Capture(std::vector<std::uint8_t> frames) {
        // Counts messages before pushing and pumps until the count rises, so the packet is queued
        // before the caller reads it.
        const int before = window_.audioMessages;
        source_->PushFrames(std::move(frames));
        ASSERT_TRUE(PumpUntil([&] { return window_.audioMessages > before; }));
    }
    void CaptureSilence(std::uint32_t frames) {
        const int before = window_.audioMessages;
        source_->PushSilence(frames);
        ASSERT_TRUE(PumpUntil([&] { return window_.audioMessages > before; }));
    }

    struct Read {
        int result = 0;
        std::uint32_t len = 0;
        std::vector<std::uint8_t> out;  // the whole buffer handed to ReadSamples
        double left = -1, right = -1;
    };
    Read ReadPacket(std::uint32_t room = 1u << 20) {
        Read r;
        // 0xEE bytes and a length of 0xDEAD show afterwards whether ReadSamples wrote anything.
        r.out.assign(room, 0xEE);
        r.len = 0xDEAD;
        r.result = audio_->ReadSamples(r.out.data(), room, &r.len);
        audio_->GetChannelLevels(&r.left, &r.right);
        return r;
    }
    static void ExpectUntouched(const Read& r) {
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.len, 0xDEADu);
        EXPECT_TRUE(std::all_of(r.out.begin(), r.out.end(), [](auto b) { return b == 0xEE; }));
    }

    std::shared_ptr<audio::GeneratedSource> source_ =
        std::make_shared<audio::GeneratedSource>(44100, 1.0f);
    audio::CaptureFactory previous_;
    // Declared before audio_, which needs its handle when built; destruction runs in reverse, so
    // audio_ and its thread go before the window.
    AudioWindow window_;
    std::unique_ptr<MyAudio> audio_ = std::make_unique<MyAudio>(window_.Handle());
};

TEST_F(MyAudioTest, ReportsTheStreamsFormatAndPeriod) {
    WAVEFORMATEX format;
    // 0xAB in every byte shows whether the call left the struct alone before StartCapture.
    std::memset(&format, 0xAB, sizeof format);
    audio_->GetCaptureFormat(&format);
    EXPECT_EQ(format.wFormatTag, 0xABAB) << "untouched before the start";
    EXPECT_EQ(audio_->GetPeriodMs(), 0);

    Start();
    audio_->GetCaptureFormat(&format);
    EXPECT_EQ(format.wFormatTag, 1);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 44100u);
    // Two 8-bit channels make 2-byte frames: 44100 frames a second is 88200 bytes.
    EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(format.nBlockAlign, 2);
    EXPECT_EQ(format.wBitsPerSample, 8);
    EXPECT_EQ(format.cbSize, 0);
    EXPECT_EQ(audio_->GetPeriodMs(), 10);
}

TEST_F(MyAudioTest, LevelsOfEachChannelComeFromHowFarItsSamplesSwing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> frames;
        double left, right;
    };
    // The levels are compared exactly. A channel that never goes above 128, as left in the first
    // case or right in the first three, reports 0, while a constant 200 reports the same 72.109375
    // as in the volume test.
    const Case cases[] = {
        {"only 127 and 128", SwingFrames(127, 128, 128, 127, 480), 0.0, 0.0},
        {"left full swing, right still", SwingFrames(0, 255, 128, 128, 480), 255.9375, 0.0},
        {"left all 200, right never above 128", ConstantFrames(200, 20, 480), 72.109375, 0.0},
        {"right swings 50 to 200", SwingFrames(128, 128, 50, 200, 480), 0.0, 149.296875},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The levels after each read are those of that packet alone, as case 3 after the full
        // swing of case 2 shows.
        Capture(c.frames);
        const Read r = ReadPacket();
        ASSERT_EQ(r.result, 1);
        EXPECT_EQ(r.len, 480u);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
    }
}

TEST_F(MyAudioTest, DownMixesEachFrameToTheTruncatedMeanOfItsChannels) {
    Start();
    std::vector<std::uint8_t> frames = ConstantFrames(10, 20, 960);
    // Frame 1 is (255, 254): 509 >> 1 truncates to 254, where rounding would give 255.
    frames[2] = 255;
    frames[3] = 254;
    Capture(frames);
    const Read r = ReadPacket();
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.len, 960u);
    // Frame 0 and the last frame are (10, 20), whose mean is 15.
    EXPECT_EQ(r.out[0], 15);
    EXPECT_EQ(r.out[1], 254);
    EXPECT_EQ(r.out[959], 15);
    EXPECT_EQ(r.out[1919], 20) << "the stereo bytes stay behind the mono ones";
}

TEST_F(MyAudioTest, FollowingTheVolumeScalesTheSamplesButNotTheLevels) {
    struct Case {
        const char* what;
        bool follow;
        float volume;
        std::uint8_t mono;  // of the frame (200, 128)
        float reported;
    };
    // Each case keeps the state of the one before. Not following, the samples stay unscaled and
    // GetMasterVolume keeps reporting 0.75, the volume at the start; following, each channel is
    // scaled by the volume capped at 1 (200 and 128 at half give 100 and 64), the report is the
    // volume uncapped, and the levels stay 72.109375 throughout.
    const Case cases[] = {
        {"not following", false, 0.25f, (200 + 128) >> 1, 0.75f},
        {"half volume", true, 0.5f, (100 + 64) >> 1, 0.5f},
        {"volume above 1 counts as 1", true, 1.5f, (200 + 128) >> 1, 1.5f},
        {"silent system", true, 0.0f, 0, 0.0f},
    };
    source_->SetMasterVolume(0.75f);  // the volume when the capture starts
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio_->SetFollowSystemVolume(c.follow);
        source_->SetMasterVolume(c.volume);
        Capture(ConstantFrames(200, 128, 480));
        const Read r = ReadPacket();
        ASSERT_EQ(r.result, 1);
        EXPECT_EQ(r.out[0], c.mono);
        EXPECT_EQ(r.out[479], c.mono);
        EXPECT_EQ(r.left, 72.109375);
        EXPECT_EQ(r.right, 0.0);
        EXPECT_EQ(audio_->GetMasterVolume(), c.reported);
    }
}

TEST_F(MyAudioTest, ASilentPacketIsZeroBytesWithLevelsZero) {
    Start();
    // The loud packet first, so that levels of 0 afterwards show the silent packet reset them.
    Capture(SwingFrames(0, 255, 0, 255, 480));  // loud levels first
    ReadPacket();
    CaptureSilence(480);
    const Read r = ReadPacket();
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.len, 480u);
    // Not only the 480 mono bytes but all 960 that a stereo packet of 480 frames fills are zero.
    EXPECT_TRUE(std::all_of(r.out.begin(), r.out.begin() + 960, [](auto b) { return b == 0; }));
    EXPECT_EQ(r.left, 0.0);
    EXPECT_EQ(r.right, 0.0);
}

// Each message reads its own packet: when the window falls behind, the
// packets wait for it in order instead of the newest being read twice.
TEST_F(MyAudioTest, PacketsThatArriveBeforeTheWindowReadsWaitInOrder) {
    Start();
    Capture(ConstantFrames(10, 10, 480));
    Capture(ConstantFrames(20, 20, 441));
    // Both messages have been dispatched before the first read, so both packets must be waiting in
    // the capture.
    ASSERT_EQ(window_.audioMessages, 2);

    Read first = ReadPacket();
    ASSERT_EQ(first.result, 1);
    EXPECT_EQ(first.len, 480u);
    EXPECT_EQ(first.out[0], 10);
    Read second = ReadPacket();
    ASSERT_EQ(second.result, 1);
    EXPECT_EQ(second.len, 441u);
    EXPECT_EQ(second.out[0], 20);
    // Two messages read two packets; a third read finds nothing.
    ExpectUntouched(ReadPacket());
}

TEST_F(MyAudioTest, APacketThatDoesNotFitTheRoomIsDiscardedUnread) {
    Start();
    Capture(SwingFrames(0, 255, 0, 255, 480));
    Capture(ConstantFrames(30, 30, 100));
    // A 480-frame packet needs 960 bytes of room, its stereo size, though only 480 mono bytes come
    // back; 959 is one short, and the packet is dropped rather than kept for a later read.
    const Read tooSmall = ReadPacket(959);
    ExpectUntouched(tooSmall);
    EXPECT_EQ(tooSmall.left, 0.0) << "levels stay those of the last packet read";

    // 200 bytes is exactly the 100-frame packet's stereo size.
    const Read next = ReadPacket(200);
    ASSERT_EQ(next.result, 1);
    EXPECT_EQ(next.len, 100u);
    EXPECT_EQ(next.out[0], 30);
}

TEST_F(MyAudioTest, APacketLongerThanThePacketBufferKeepsItsFirstMebibyte) {
    Start();
    std::vector<std::uint8_t> frames = ConstantFrames(40, 40, 600000);
    // Byte kPacketBufferSize - 2 is the left sample of the last frame the buffer holds, so that
    // frame's mono is (50 + 40) >> 1 = 45.
    frames[MyAudio::kPacketBufferSize - 2] = 50;  // last frame kept
    frames[MyAudio::kPacketBufferSize] = 60;      // first frame cut
    Capture(std::move(frames));
    // 2 MiB of room, so only the packet buffer limits the length.
    const Read r = ReadPacket(2u << 20);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.len, MyAudio::kPacketBufferSize / 2);
    EXPECT_EQ(r.out[r.len - 1], 45);
}

TEST_F(MyAudioTest, ReadsNothingBeforeTheStartAfterTheStopOrOnceTheThreadHasEnded) {
    ExpectUntouched(ReadPacket());  // before the start
    // Null pointers before the start just give 0.
    EXPECT_EQ(audio_->ReadSamples(nullptr, 100, nullptr), 0);

    Start();
    Capture(ConstantFrames(1, 2, 480));
    audio_->StopCapture();
    ExpectUntouched(ReadPacket());  // its message came before the stop
    EXPECT_EQ(audio_->StartCapture(), 0) << "no restart";
}

TEST_F(MyAudioTest, AMessageLeftAfterTheCaptureThreadEndedReadsNothing) {
    Start();
    Capture(ConstantFrames(1, 2, 480));
    source_->Fail();  // the stream breaks: the thread ends on its own
    // The thread lets the stream go as it ends.
    ASSERT_TRUE(PumpUntil([&] { return source_.use_count() == 1; }));
    // SetFollowSystemVolume, ReadSamples and StopCapture are still called after the thread ended
    // on its own.
    audio_->SetFollowSystemVolume(true);
    ExpectUntouched(ReadPacket());  // the packet of the message that is still due
    audio_->StopCapture();
}

TEST_F(MyAudioTest, ADestructorWithoutStopEndsTheThread) {
    Start();
    Capture(ConstantFrames(1, 2, 480));
    audio_.reset();  // the thread still waits for the next packet
    // Checked straight after reset, so the destructor must have ended the thread and let the
    // stream go before returning.
    EXPECT_EQ(source_.use_count(), 1) << "the stream was let go";
}

class MyAudioStartFailureTest : public MyAudioTest {};

TEST_F(MyAudioStartFailureTest, NoDeviceMeansNoStartNoThreadAndNothingToRead) {
    // Overrides the fixture's factory with one that gives no stream; the fixture's destructor
    // still restores the previous factory.
    audio::SetCaptureFactory([] { return std::shared_ptr<audio::CaptureStream>(); });
    EXPECT_EQ(audio_->StartCapture(), 0);
    audio_->SetFollowSystemVolume(true);
    EXPECT_EQ(audio_->GetPeriodMs(), 0);
    ExpectUntouched(ReadPacket());
    audio_->StopCapture();  // no thread to wait for
    // A second stop on a capture that never started.
    audio_->StopCapture();
}

TEST_F(MyAudioStartFailureTest, AStreamThatIsNotEightBitStereoIsRefused) {
    for (const audio::StreamFormat format :
         {audio::StreamFormat{48000, 1, 8, 10000}, audio::StreamFormat{48000, 6, 8, 10000},
          audio::StreamFormat{48000, 2, 16, 10000}}) {
        // Each format gets a fresh MyAudio, destroyed at the end of its iteration: mono, six
        // channels and 16-bit are all refused.
        source_->SetFormat(format);
        MyAudio capture(window_.Handle());
        EXPECT_EQ(capture.StartCapture(), 0) << format.channels << " x " << format.bitsPerSample;
    }
    EXPECT_EQ(source_.use_count(), 1) << "nothing keeps the refused stream";
}

}  // namespace

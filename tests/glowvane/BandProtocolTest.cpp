// The band frame and the version caption of the music mode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BandProtocol.h"

namespace {

// Sets only the band count, level scale and first mode byte; every other field stays zero.
KeyboardInfo Info(std::uint8_t bands, std::uint8_t scale, std::uint8_t mode) {
    KeyboardInfo info{};
    info.BandCount = bands;
    info.LevelScale = scale;
    info.ModeBytes[0] = mode;
    return info;
}

// The magnitude whose band value is exactly `v` + 0.5 for the scale and gain.
double MagnitudeFor(double v, double scaleTimesGain) {
    // Inverts a band value of ln(1 + magnitude) × scale × gain; aiming half a step above v keeps
    // the expected truncation to v clear of rounding error.
    return std::exp((v + 0.5) / scaleTimesGain) - 1.0;
}

TEST(BandProtocol, BandByteByReportMode) {
    struct Case {
        const char* name;
        KeyboardInfo info;
        double magnitude;
        double gain;
        int expected;
    };
    const double e = std::exp(1.0) - 1.0;  // ln(e + 1) = 1
    // Mode 0 scales by the keyboard's level scale and mode 1 by half the band count, so ln(e + 1)
    // = 1 gives 20 × 0.5 = 10 and 22 ÷ 2 = 11; any other mode byte is sent as it is, and values
    // past 255 are held at 255.
    const Case cases[] = {
        {"mode 0: the keyboard's scale", Info(22, 20, 0), e, 0.5, 10},
        {"mode 0: magnitude taken as its size", Info(22, 20, 0), -e, 0.5, 10},
        {"mode 1: half the band count", Info(22, 99, 1), e, 1.0, 11},
        {"mode 1: half of an odd count, truncated", Info(5, 99, 1), e, 1.0, 2},
        {"mode 1 with more bands than are sent: the keyboard's own count", Info(30, 0, 1), e, 1.0,
         15},
        {"other mode: the mode itself", Info(22, 20, 7), 1000.0, 1.0, 7},
        {"other mode, even in silence", Info(22, 20, 200), 0.0, 1.0, 200},
        {"silence", Info(22, 20, 0), 0.0, 1.0, 0},
        {"a value below 1", Info(22, 20, 0), MagnitudeFor(0.4, 20), 1.0, 0},
        {"scale 0", Info(22, 0, 0), 1000.0, 1.0, 0},
        {"gain 0", Info(22, 20, 0), 1000.0, 0.0, 0},
        {"255 is the highest that fits", Info(22, 255, 0), MagnitudeFor(255, 255), 1.0, 255},
        {"256: louder than a byte holds, sent as the loudest", Info(22, 255, 0),
         MagnitudeFor(256, 255), 1.0, 255},
        {"300", Info(22, 255, 0), MagnitudeFor(300, 255), 1.0, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandByte(c.magnitude, c.gain, c.info), c.expected) << c.name;
    }
}

class BandFrame : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
            // Gain 1 on every band, so each band byte depends only on its level.
            state_->ConfigBlock.DeviceFreqBand[i].Gain = 1.0;
            // Band i has the value i + 1 at scale 1.
            state_->DeviceBandLevels[i] = std::exp(i + 1.5) - 1.0;
        }
        // The level slot carries 183.9, which the frame writes truncated rather than through the
        // band formula.
        state_->DeviceBandLevels[UV_LEVEL_INDEX] = 183.9;
        frame_.fill(0xEE);  // what the frame does not name stays as it was
    }

    void Build(std::uint8_t bands) {
        // Scale 1 makes each band byte the truncated ln(1 + level), so band i's exp(i + 1.5) - 1
        // gives i + 1.
        state_->KeyboardInfo = Info(bands, 1, REPORT_MODE_DEVICE_SCALE);
        BuildBandLevelFrame(*state_, frame_.data());
    }

    std::unique_ptr<SpectrumState> state_ = std::make_unique<SpectrumState>();
    std::array<std::uint8_t, MS_FRAME_SIZE> frame_{};
};

TEST_F(BandFrame, CarriesTheBandsInOrderAndTheLevelAtByte24) {
    for (std::uint8_t bands : {0, 5, 22}) {
        SCOPED_TRACE(int{bands});
        // SetUp runs again so each band count starts from the 0xEE fill instead of the previous
        // frame.
        SetUp();
        Build(bands);
        EXPECT_EQ(frame_[0], CMD_MS_BAND_LEVELS);
        EXPECT_EQ(frame_[1], bands);
        for (int i = 0; i < bands; ++i) {
            EXPECT_EQ(frame_[2 + i], i + 1) << i;
        }
        for (int i = 2 + bands; i < MS_FRAME_SIZE; ++i) {
            if (i != BAND_FRAME_LEVEL) {
                EXPECT_EQ(frame_[i], 0xEE) << i;
            }
        }
        EXPECT_EQ(frame_[BAND_FRAME_LEVEL], 183);  // truncated
    }
}

// Bands go in bytes 2 to 23, so 30 bands are cut to 22, ending with value 22 at byte 23, just
// before the level byte.
TEST_F(BandFrame, AKeyboardWithMoreThan22BandsGets22) {
    Build(30);
    EXPECT_EQ(frame_[1], 22);
    EXPECT_EQ(frame_[23], 22);
    EXPECT_EQ(frame_[BAND_FRAME_LEVEL], 183);  // not overwritten by a band
    EXPECT_EQ(frame_[25], 0xEE);
}

TEST_F(BandFrame, EachBandUsesItsOwnGain) {
    // Band 3's level maps to 4.5, and gain 0.5 halves it to 2.25, truncated to 2; band 4 keeps
    // gain 1, and its 5.5 truncates to 5.
    state_->ConfigBlock.DeviceFreqBand[3].Gain = 0.5;  // value 4 at gain 1
    Build(22);
    EXPECT_EQ(frame_[2 + 3], 2);
    EXPECT_EQ(frame_[2 + 4], 5);
}

// Each byte's high nibble is the major and its low nibble the minor number, both in decimal, so
// 0x12 reads 1.2 and 0x0A reads 0.10.
TEST(BandProtocol, VersionTextShowsEachByteAsMajorDotMinor) {
    std::uint8_t frame[MS_FRAME_SIZE] = {CMD_MS_GET_VERSION, 0x10, 0x12, 0x01};
    EXPECT_EQ(VersionText(frame), "HwVer:1.0 FwVer:1.2 MsVer:0.1");
    frame[1] = 0xFF;
    frame[2] = 0x0A;
    frame[3] = 0xA0;
    EXPECT_EQ(VersionText(frame), "HwVer:15.15 FwVer:0.10 MsVer:10.0");
}

}  // namespace

#include "BandMagnitudes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A spectrum whose bin k has magnitude k (bin 0 magnitude 0.5), spread over
// real and imaginary parts so that both count. Exactly FFT_SIZE long, so a
// read beyond it is caught by the address sanitizer.
struct RampSpectrum {
    std::vector<double> re, im;
    RampSpectrum() : re(FFT_SIZE), im(FFT_SIZE) {
        for (int k = 0; k < FFT_SIZE; ++k) {
            const double magnitude = k == 0 ? 0.5 : k;
            re[k] = 0.6 * magnitude * 4096;
            im[k] = -0.8 * magnitude * 4096;
        }
    }
    double Band(std::uint32_t freq, std::uint32_t left, std::uint32_t right) const {
        return BandMagnitude(re.data(), im.data(), BandSetting{freq, 1.0, left, right});
    }
};

TEST(BandMagnitudeTest, MixesNeighboursWithTheirWeights) {
    const RampSpectrum s;
    struct Case {
        std::uint32_t freq, left, right;
        double expected;
    };
    const Case cases[] = {
        {10, 0, 0, 10},
        {10, 2, 0, (10 + 8 / 3.0 + 2 * 9 / 3.0) / 2},
        {10, 0, 3, (10 + 0.75 * 11 + 0.5 * 12 + 0.25 * 13) / 2.5},
        {10, 2, 3, (10 + 8 / 3.0 + 2 * 9 / 3.0 + 0.75 * 11 + 0.5 * 12 + 0.25 * 13) / 4.5},
        {10, 1, 1, (10 + 0.5 * 9 + 0.5 * 11) / 3},
        {10, 10, 0, 10},  // would reach bin 0: the left side is left out
        // Reaches down to bin 1: bin b weighs b / 11.
        {11, 10, 0, (11 + 385 / 11.0) / (1 + 55 / 11.0)},
        {2040, 0, 8, 2040},  // would pass bin 2047: the right side is left out
        {2039, 0, 8,
         (2039 +
          (8 * 2040 + 7 * 2041 + 6 * 2042 + 5 * 2043 + 4 * 2044 + 3 * 2045 + 2 * 2046 + 1 * 2047) /
              9.0) /
             (1 + 36 / 9.0)},
        {10, 0, 0xFFFFFFFFu, 10},  // no wrap-around of freq + count
        {0, 3, 3, (0.5 + 0.75 * 1 + 0.5 * 2 + 0.25 * 3) / 2.5},
        // Beyond the usable half the mirror bins are read; the right side never.
        {3000, 2, 2, (3000 + 2998 / 3.0 + 2 * 2999 / 3.0) / 2},
        {4095, 1, 0, (4095 + 0.5 * 4094) / 1.5},
        // Beyond the transform nothing is read.
        {4096, 0, 0, 0},
        {4100, 30, 30, 0},
        {0xFFFFFFFFu, 2, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(s.Band(c.freq, c.left, c.right), c.expected, 1e-9)
            << "Freq " << c.freq << " L " << c.left << " R " << c.right;
    }
}

TEST(BandMagnitudeTest, EachTwinReadsItsOwnTable) {
    auto state = std::make_unique<SpectrumState>();
    const RampSpectrum s;
    std::copy(s.re.begin(), s.re.end(), state->FftRe.begin());
    std::copy(s.im.begin(), s.im.end(), state->FftIm.begin());
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        state->ConfigBlock.UIFreqBand[b] = {static_cast<std::uint32_t>(100 + b), 1.0, 0, 0};
    }
    for (int b = 0; b < DEVICE_BAND_COUNT; ++b) {
        state->ConfigBlock.DeviceFreqBand[b] = {static_cast<std::uint32_t>(1000 + b), 1.0, 0, 0};
    }
    EXPECT_DOUBLE_EQ(UiBandMagnitude(*state, 0), 100);
    EXPECT_DOUBLE_EQ(UiBandMagnitude(*state, 159), 259);
    EXPECT_DOUBLE_EQ(DeviceBandMagnitude(*state, 0), 1000);
    EXPECT_DOUBLE_EQ(DeviceBandMagnitude(*state, 21), 1021);
    for (int outside : {-1, 160, 1000}) {
        EXPECT_EQ(UiBandMagnitude(*state, outside), 0.0);
    }
    for (int outside : {-1, 22, 255}) {
        EXPECT_EQ(DeviceBandMagnitude(*state, outside), 0.0);
    }
}

TEST(TransformSampleWindowTest, SilenceAndNoAudioLeaveEnergyInBinZeroOnly) {
    struct Case {
        const char* name;
        std::uint8_t sample;
        bool noAudio;
        double binZero;
    };
    const Case cases[] = {
        {"no audio, whatever the window", 250, true, 127.0 * 4096},
        {"digital silence", 128, false, 6400.0 * 4096},
    };
    for (const Case& c : cases) {
        auto state = std::make_unique<SpectrumState>();
        state->SampleWindow.fill(c.sample);
        state->NoAudio = c.noAudio;
        for (auto& band : state->ConfigBlock.UIFreqBand) {
            band = {20, 1.0, 30, 30};
        }
        state->ConfigBlock.UIFreqBand[1] = {1, 1.0, 0, 30};
        state->ConfigBlock.UIFreqBand[2] = {2047, 1.0, 30, 0};
        TransformSampleWindow(*state);
        EXPECT_NEAR(state->FftRe[0], c.binZero, 1e-6) << c.name;
        for (int k = 1; k < FFT_SIZE; ++k) {
            ASSERT_NEAR(std::hypot(state->FftRe[k], state->FftIm[k]), 0, 1e-6) << c.name << k;
        }
        for (int b = 0; b < UI_BAND_COUNT; ++b) {
            ASSERT_NEAR(UiBandMagnitude(*state, b), 0, 1e-9) << c.name << " band " << b;
        }
    }
}

TEST(TransformSampleWindowTest, AToneShowsInItsBand) {
    auto state = std::make_unique<SpectrumState>();
    const double twoPi = 2 * std::acos(-1.0);
    for (int t = 0; t < FFT_SIZE; ++t) {
        state->SampleWindow[t] =
            static_cast<std::uint8_t>(128 + 100 * std::cos(twoPi * 50 * t / 4096));
    }
    state->ConfigBlock.UIFreqBand[0] = {50, 1.0, 0, 0};
    state->ConfigBlock.UIFreqBand[1] = {300, 1.0, 0, 0};
    TransformSampleWindow(*state);
    // 50 x 100 x 2048 / 4096, less what truncating the samples costs.
    EXPECT_NEAR(UiBandMagnitude(*state, 0), 2500, 15);
    EXPECT_LT(UiBandMagnitude(*state, 1), 2);
}

}  // namespace

// The settings files shipped next to the program: complete, in the form the
// program writes them, and laid out so that the spectrum means something on
// the first start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "ProgramFolder.h"
#include "RunFolder.h"
#include "WindowState.h"
#include "vcl/IniFiles.h"

namespace fs = std::filesystem;

namespace {

// The lines of an ini file that say something, in order.
std::vector<std::string> KeyLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The bins a band mixes in, as the band computation reads them.
struct Span {
    std::uint32_t first;
    std::uint32_t last;
};
Span SpanOf(const BandSetting& band) {
    return {band.Freq - band.LBandMixCount, band.Freq + band.RBandMixCount};
}

class ShippedSettingsTest : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override {
        dir_.emplace("glowvane_shipped");
        fs::create_directories(dir_->Path() / "LedEffCfg");
        SetProgramFolder(dir_->String());
        SetIniDecimalSeparator('.');
        shipped_ = fs::path(KV_SHIPPED_SETTINGS) / (std::to_string(GetParam()) + "Config.ini");
        fs::copy_file(shipped_, ConfigFilePath(GetParam()));
        LoadConfig(config_, GetParam(), BinWidthOf(GetParam()));
    }
    void TearDown() override {
        SetIniDecimalSeparator('\0');
        SetProgramFolder("");
        dir_.reset();
    }

    double Hz(std::uint32_t bin) const { return bin * BinWidthOf(GetParam()); }

    std::optional<RunFolder> dir_;
    fs::path shipped_;
    ConfigBlock config_{};
};

TEST_P(ShippedSettingsTest, HoldsEveryKeyAsTheProgramWritesThem) {
    // Saving what was loaded into a new file gives the shipped file again:
    // every key is there, in the saver's order and text, and none was
    // replaced by a fallback on loading.
    const fs::path copy = ConfigFilePath(GetParam());
    fs::remove(copy);
    ASSERT_TRUE(SaveConfig(config_, GetParam()));
    const std::vector<std::string> written = KeyLines(copy);
    EXPECT_EQ(written.size(), 185u + 744u);
    EXPECT_EQ(KeyLines(shipped_), written);

    EXPECT_EQ(config_.SamplingRate, static_cast<std::int32_t>(GetParam()));
    EXPECT_FALSE(config_.AutoAdjVolume);
    EXPECT_EQ(config_.GainBase, 0.35);
    // Colours and timings as a file without them gives them.
    ConfigBlock defaults{};
    TIniFile(copy.string()).EraseSection("UICfg");
    LoadConfig(defaults, GetParam(), BinWidthOf(GetParam()));
    EXPECT_EQ(config_.TextColor, defaults.TextColor);
    EXPECT_EQ(config_.BorderColor, defaults.BorderColor);
    EXPECT_EQ(config_.SpecColor, defaults.SpecColor);
    EXPECT_EQ(config_.SpecUpdateTime, defaults.SpecUpdateTime);
    EXPECT_EQ(config_.SpecTopPointStopTime, defaults.SpecTopPointStopTime);
    EXPECT_EQ(config_.SpecTopPointDownStep, defaults.SpecTopPointDownStep);
    EXPECT_EQ(config_.SpecBandDownStep, defaults.SpecBandDownStep);
}

// Bands rise, ever farther apart (one bin apart at the bottom, a geometric
// step above, at most 61 bins), and every bin between the first and the last
// centre belongs to some band. `spread`: how many times more hertz the
// upper half of the bands spans than the lower half (1 for an even layout).
void ExpectLayout(const BandSetting* bands, int count, double lowHz, double highHz, double binWidth,
                  double spread) {
    EXPECT_NEAR(bands[0].Freq * binWidth, lowHz, lowHz * 0.15);
    EXPECT_NEAR(bands[count - 1].Freq * binWidth, highHz, highHz * 0.1);
    std::uint32_t covered = SpanOf(bands[0]).last;
    for (int i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(bands[i].Freq, bands[i - 1].Freq);
        EXPECT_LE(SpanOf(bands[i]).first, covered + 1);
        covered = std::max(covered, SpanOf(bands[i]).last);
        EXPECT_LE(bands[i].LBandMixCount, 30u);
        EXPECT_LE(bands[i].RBandMixCount, 30u);
        EXPECT_GE(bands[i].Gain, bands[i - 1].Gain);  // music is quieter higher up
    }
    // Spread out upwards: the upper half of the bands spans far more hertz
    // than the lower half.
    const double middle = bands[count / 2].Freq * binWidth;
    EXPECT_GT((highHz - middle) / (middle - lowHz), spread);
}

TEST_P(ShippedSettingsTest, BarsRunFrom40HzTo16kHzAndKeyboardBandsTo9kHz) {
    const double binWidth = BinWidthOf(GetParam());
    {
        SCOPED_TRACE("bars");
        ExpectLayout(config_.UIFreqBand, UI_BAND_COUNT, 40, 16000, binWidth, 4.0);
    }
    {
        SCOPED_TRACE("keyboard bands");
        // The upper keyboard bands are as wide as the neighbour counts let
        // them be, and so evenly spaced.
        ExpectLayout(config_.DeviceFreqBand, DEVICE_BAND_COUNT, 40, 9000, binWidth, 2.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ShippedSettingsTest, ::testing::Values(44100u, 48000u));

}  // namespace

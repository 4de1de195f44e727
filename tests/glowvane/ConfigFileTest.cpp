/*
 * Tests the settings file kept per sampling rate: where it lives, what loading gives for missing,
 * partial or hand-edited text, what saving writes, and how failures are reported. Each test runs
 * with its own run folder set as the program folder and the INI decimal separator pinned to a
 * point, so file paths and float text do not depend on the host. Files are written as raw text
 * with WriteFile and read back with Load, which always passes the rate's bin width because
 * display-band frequency fallbacks are computed from it.
 */
#include "ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "FileSizeLimit.h"
#include "ProgramFolder.h"
#include "RunFolder.h"
#include "WindowState.h"
#include "vcl/IniFiles.h"

namespace fs = std::filesystem;

namespace {

// The record as the settings' defaults give it when the file says nothing.
ConfigBlock Defaults() {
    // Every field is set explicitly after value-initialisation, because the tests compare whole
    // records with EXPECT_EQ against what LoadConfig produces.
    ConfigBlock c{};
    // Brace order is Freq, Gain, LBandMixCount, RBandMixCount, the same order the saved text lists
    // the keys in.
    for (auto& band : c.DeviceFreqBand) {
        band = {20, 0.191666, 0, 0};
    }
    for (auto& band : c.UIFreqBand) {
        band = {20, 1.0, 0, 0};
    }
    // Colours are plain integers; the file stores them as decimal text, for example
    // "TextColor=8536063".
    c.TextColor = 8536063;
    c.BackgroundColor = 0;
    c.ButtonColor = 3342100;
    c.UvLevelColor = 3342100;
    c.SpecColor = 3342100;
    c.SpecTopColor = 3328255;
    c.GridColor = 343045;
    c.GridTextColor = 353360;
    c.BorderColor = 3342100;
    // Timing defaults are update 5, hold 200, mark step 2 and bar step 4; the loader falls back to
    // these when a value is outside what the settings dialog accepts.
    c.SpecUpdateTime = 5;
    c.SpecTopPointStopTime = 200;
    c.SpecTopPointDownStep = 2;
    c.SpecBandDownStep = 4;
    c.GainBase = 0.35;
    c.SamplingRate = 44100;
    c.AutoAdjVolume = false;
    return c;
}

// Every field away from its default, every value inside what the loader
// accepts. The gains are binary fractions, so that their text is exact.
ConfigBlock Sample() {
    ConfigBlock c{};
    for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
        // Band i gets Freq 1 + 91i (up to 1912 at i = 21), gain (i + 1)/32 (up to 0.6875), and mix
        // counts i and 30 - i, so every value stays inside the loader's ranges of 1 to 2028, 0.001
        // to 1.0, and 0 to 30.
        c.DeviceFreqBand[i] = {static_cast<std::uint32_t>(1 + i * 91), (i + 1) / 32.0,
                               static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(30 - i)};
    }
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        // At i = 159, Freq is 2028 - 1908 = 120 and gain is 0.5 + 198.75 = 199.25, still inside 1
        // to 2028 and 0.1 to 200; i % 31 and i % 7 keep the mix counts at or below 30.
        c.UIFreqBand[i] = {static_cast<std::uint32_t>(2028 - i * 12), 0.5 + i * 1.25,
                           static_cast<std::uint32_t>(i % 31), static_cast<std::uint32_t>(i % 7)};
    }
    c.TextColor = 0x010203;
    c.BackgroundColor = 0x102030;
    c.ButtonColor = 0xFFFFFF;
    c.UvLevelColor = 0x0000FF;
    c.SpecColor = 0x00FF00;
    c.SpecTopColor = 0xFF0000;
    c.GridColor = 0x123456;
    c.GridTextColor = 0x654321;
    c.BorderColor = 0x0F0F0F;
    // All timings are nonzero and below 10000, so none of them is replaced by a default on reload.
    c.SpecUpdateTime = 17;
    c.SpecTopPointStopTime = 1000;
    c.SpecTopPointDownStep = 3;
    c.SpecBandDownStep = 9;
    c.GainBase = 0.77;
    c.SamplingRate = 48000;
    c.AutoAdjVolume = true;
    return c;
}

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run folder sits in an optional so TearDown can destroy it last, after the program
        // folder no longer points into it.
        run_.emplace("glowvane_cfg");
        dir_ = run_->Path();
        SetProgramFolder(dir_.string());
        // TearDown passes '\0' here, so a test that changes the separator cannot leak its choice
        // into the next test.
        SetIniDecimalSeparator('.');
    }
    void TearDown() override {
        SetIniDecimalSeparator('\0');
        SetProgramFolder("");
        run_.reset();
    }

    // Parent folders are created first because loading creates nothing, so LedEffCfg may not exist
    // yet; binary mode keeps each "\n" exactly as given.
    static void WriteFile(std::uint32_t rate, const std::string& text) {
        fs::create_directories(fs::path(ConfigFilePath(rate)).parent_path());
        std::ofstream(ConfigFilePath(rate), std::ios::binary) << text;
    }
    static std::string FileText(std::uint32_t rate) {
        std::ifstream in(ConfigFilePath(rate), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The fallback for a display band's Freq is i × BinWidth, which is why the width must match
    // the rate being loaded.
    static ConfigBlock Load(std::uint32_t rate = 44100) {
        ConfigBlock c{};
        LoadConfig(c, rate, BinWidthOf(rate));
        return c;
    }

    std::optional<RunFolder> run_;
    fs::path dir_;
};

TEST_F(ConfigFileTest, TheFileIsNamedAfterTheRate) {
    EXPECT_EQ(ConfigFilePath(48000), (dir_ / "LedEffCfg" / "48000Config.ini").string());
}

TEST_F(ConfigFileTest, AFileThatSaysNothingGivesTheDefaults) {
    // The first check runs with no file on disk at all, before any file is written.
    EXPECT_EQ(Load(), Defaults());
    EXPECT_FALSE(fs::exists(dir_ / "LedEffCfg"));  // loading writes nothing

    // The cases are an empty file, keys outside any section, sections with no keys, keys in an
    // unknown section, and known keys with empty values; each must leave every field at its
    // default.
    const char* files[] = {
        "",
        "no sections here\nFreq=7\n",
        "[DeviceFreqBand0]\n[UIFreqBand7]\n[UICfg]\n[WS2812CFG]\n[SamplingRate]\n",
        "[Other]\nFreq=7\nGain=0.5\nVal=48000\n",
        "[DeviceFreqBand0]\nFreq=\nGain=\nLBandMixCount=\n",
    };
    for (const char* text : files) {
        WriteFile(44100, text);
        EXPECT_EQ(Load(), Defaults()) << '"' << text << '"';
    }
}

TEST_F(ConfigFileTest, EverySavedKeyComesBackAsItWas) {
    int saveCalls = 0;
    // 22 device bands plus 160 display bands, at four keys each, give 182 × 4 = 728 callback
    // calls.
    ASSERT_TRUE(SaveConfig(Sample(), 48000, [&] { ++saveCalls; }));
    EXPECT_EQ(saveCalls, 728);  // after every band key

    ConfigBlock loaded{};
    int loadCalls = 0;
    LoadConfig(loaded, 48000, BinWidthOf(48000), [&] { ++loadCalls; });
    EXPECT_EQ(loadCalls, 728);
    EXPECT_EQ(loaded, Sample());

    // 185 sections in the fixed order, 744 keys.
    TIniFile ini(ConfigFilePath(48000));
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    // 182 band sections plus UICfg, WS2812CFG and SamplingRate make 185; the keys are 728 + 13 + 1
    // + 2 = 744.
    ASSERT_EQ(sections.size(), 185u);
    EXPECT_EQ(sections[0], "DeviceFreqBand0");
    EXPECT_EQ(sections[21], "DeviceFreqBand21");
    EXPECT_EQ(sections[22], "UIFreqBand0");
    EXPECT_EQ(sections[181], "UIFreqBand159");
    EXPECT_EQ(sections[182], "UICfg");
    EXPECT_EQ(sections[183], "WS2812CFG");
    EXPECT_EQ(sections[184], "SamplingRate");
    std::size_t keys = 0;
    for (const std::string& section : sections) {
        std::vector<std::string> names;
        ini.ReadSection(section, names);
        keys += names.size();
    }
    EXPECT_EQ(keys, 744u);
}

TEST_F(ConfigFileTest, ValuesAreWrittenAsPlainText) {
    ConfigBlock c = Defaults();
    c.UIFreqBand[159].Gain = 200;
    c.AutoAdjVolume = true;
    ASSERT_TRUE(SaveConfig(c, 44100));
    const std::string text = FileText(44100);
    // The expected format is "key=value" with no spaces and LF line ends; floats drop trailing
    // zeros ("Gain=1", "Gain=200") and the flag is written as 1.
    EXPECT_TRUE(text.starts_with(
        "[DeviceFreqBand0]\nFreq=20\nGain=0.191666\nLBandMixCount=0\nRBandMixCount=0\n"
        "[DeviceFreqBand1]\n"));
    for (const char* expected :
         {"[UIFreqBand0]\nFreq=20\nGain=1\nLBandMixCount=0\nRBandMixCount=0\n",
          "[UIFreqBand159]\nFreq=20\nGain=200\n",
          "[UICfg]\nTextColor=8536063\nBackgroundColor=0\nButtonColor=3342100\n"
          "UvLevelColor=3342100\nSpecColor=3342100\nSpecTopColor=3328255\nGridColor=343045\n"
          "GridTextColor=353360\nBorderColor=3342100\nSpecUpdateTime=5\n"
          "SpecTopPointStopTime=200\nSpecTopPointDownStep=2\nSpecBandDownStep=4\n"
          "[WS2812CFG]\nGainBase=0.35\n[SamplingRate]\nVal=44100\nAutoAdjVolume=1\n"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(ConfigFileTest, HandEditedValuesAreCheckedKeyByKey) {
    using Get = std::function<double(const ConfigBlock&)>;
    struct Case {
        const char* section;
        const char* key;
        const char* text;
        Get field;
        double expected;
    };
    const Get dFreq3 = [](const ConfigBlock& c) { return c.DeviceFreqBand[3].Freq; };
    const Get dGain = [](const ConfigBlock& c) { return c.DeviceFreqBand[5].Gain; };
    const Get dLeft = [](const ConfigBlock& c) { return c.DeviceFreqBand[5].LBandMixCount; };
    const Get uFreq0 = [](const ConfigBlock& c) { return c.UIFreqBand[0].Freq; };
    const Get uFreq10 = [](const ConfigBlock& c) { return c.UIFreqBand[10].Freq; };
    const Get uFreq159 = [](const ConfigBlock& c) { return c.UIFreqBand[159].Freq; };
    const Get uGain = [](const ConfigBlock& c) { return c.UIFreqBand[7].Gain; };
    const Get uRight = [](const ConfigBlock& c) { return c.UIFreqBand[7].RBandMixCount; };
    const Get gainBase = [](const ConfigBlock& c) { return c.GainBase; };
    const Get autoAdj = [](const ConfigBlock& c) { return c.AutoAdjVolume; };
    const Get textColor = [](const ConfigBlock& c) { return c.TextColor; };
    const Get updateTime = [](const ConfigBlock& c) { return c.SpecUpdateTime; };
    const Get holdTime = [](const ConfigBlock& c) { return c.SpecTopPointStopTime; };
    const Get markStep = [](const ConfigBlock& c) { return c.SpecTopPointDownStep; };
    const Get barStep = [](const ConfigBlock& c) { return c.SpecBandDownStep; };
    const Get rate = [](const ConfigBlock& c) { return c.SamplingRate; };
    // Each row is one hand-written key, the field it should fill, and the value expected after
    // loading. Out-of-range keyboard Freq falls back to band + 20, while unreadable text yields
    // the read default of 20. Display Freq falls back to the truncation of i × 10.7719, so band 10
    // gives 107 and band 159 gives 1712. Mix counts are truncated, so 30.9 gives 30, and anything
    // outside 0 to 30 gives 0. Section and key names match regardless of case.
    const Case cases[] = {
        // Keyboard band 3's bin: invalid ones fall back to 3 + 20.
        {"DeviceFreqBand3", "Freq", "0", dFreq3, 23},
        {"DeviceFreqBand3", "Freq", "2029", dFreq3, 23},
        {"DeviceFreqBand3", "Freq", "-5", dFreq3, 23},
        {"DeviceFreqBand3", "Freq", "2028", dFreq3, 2028},
        {"DeviceFreqBand3", "Freq", "1", dFreq3, 1},
        {"DeviceFreqBand3", "Freq", "2147483647", dFreq3, 23},
        {"DeviceFreqBand3", "Freq", "-2147483648", dFreq3, 23},
        {"DeviceFreqBand3", "Freq", "0x10", dFreq3, 16},
        {"DeviceFreqBand3", "Freq", "ten", dFreq3, 20},  // the default, which is valid
        {"devicefreqband3", "FREQ", "99", dFreq3, 99},
        // Display bands fall back to i x BinWidth (10.7719 Hz at 44100).
        {"UIFreqBand10", "Freq", "0", uFreq10, 107},
        {"UIFreqBand10", "Freq", "2029", uFreq10, 107},
        {"UIFreqBand10", "Freq", "-5", uFreq10, 107},
        {"UIFreqBand0", "Freq", "0", uFreq0, 0},
        {"UIFreqBand159", "Freq", "99999", uFreq159, 1712},
        {"DeviceFreqBand5", "Gain", "0.001", dGain, 0.001},
        {"DeviceFreqBand5", "Gain", "1.0", dGain, 1.0},
        {"DeviceFreqBand5", "Gain", "0.0009", dGain, 0.191666},
        {"DeviceFreqBand5", "Gain", "1.5", dGain, 0.191666},
        {"DeviceFreqBand5", "Gain", "1.001", dGain, 0.191666},
        {"DeviceFreqBand5", "Gain", "-0.5", dGain, 0.191666},
        {"DeviceFreqBand5", "Gain", "loud", dGain, 0.191666},
        {"DeviceFreqBand5", "Gain", "0,5", dGain, 0.191666},  // the other separator
        {"DeviceFreqBand5", "Gain", "1e999", dGain, 0.191666},
        {"UIFreqBand7", "Gain", "0.1", uGain, 0.1},
        {"UIFreqBand7", "Gain", "200", uGain, 200},
        {"UIFreqBand7", "Gain", "0.05", uGain, 1.0},
        {"UIFreqBand7", "Gain", "250", uGain, 1.0},
        {"UIFreqBand7", "Gain", "0.0999", uGain, 1.0},
        {"UIFreqBand7", "Gain", "200.001", uGain, 1.0},
        {"DeviceFreqBand5", "LBandMixCount", "30", dLeft, 30},
        {"DeviceFreqBand5", "LBandMixCount", "31", dLeft, 0},
        {"DeviceFreqBand5", "LBandMixCount", "30.9", dLeft, 30},
        {"DeviceFreqBand5", "LBandMixCount", "2.9", dLeft, 2},
        {"DeviceFreqBand5", "LBandMixCount", "-1", dLeft, 0},
        {"DeviceFreqBand5", "LBandMixCount", "-0.5", dLeft, 0},
        {"DeviceFreqBand5", "LBandMixCount", "some", dLeft, 0},
        {"DeviceFreqBand5", "LBandMixCount", "1e300", dLeft, 0},
        {"DeviceFreqBand5", "LBandMixCount", "-1e300", dLeft, 0},
        {"UIFreqBand7", "RBandMixCount", "31", uRight, 0},
        {"UIFreqBand7", "RBandMixCount", "12", uRight, 12},
        {"UIFreqBand7", "RBandMixCount", "30", uRight, 30},
        {"WS2812CFG", "GainBase", "0.01", gainBase, 0.01},
        {"WS2812CFG", "GainBase", "1", gainBase, 1.0},
        {"WS2812CFG", "GainBase", "0", gainBase, 0.35},
        {"WS2812CFG", "GainBase", "1.5", gainBase, 0.35},
        {"WS2812CFG", "GainBase", "0.0099", gainBase, 0.35},
        {"WS2812CFG", "GainBase", "1.001", gainBase, 0.35},
        {"WS2812CFG", "GainBase", "", gainBase, 0.35},
        {"SamplingRate", "AutoAdjVolume", "2", autoAdj, 1},
        {"SamplingRate", "AutoAdjVolume", "1", autoAdj, 1},
        {"SamplingRate", "AutoAdjVolume", "yes", autoAdj, 0},
        {"SamplingRate", "Val", "48000", rate, 48000},
        {"SamplingRate", "Val", "fast", rate, 44100},
        {"UICfg", "TextColor", "0x823FFF", textColor, 8536063},
        {"UICfg", "TextColor", "$FF", textColor, 255},
        {"UICfg", "TextColor", "red", textColor, 8536063},
        // The timings are those the settings dialog takes, 0 to 9999, the
        // fall timer's interval at least 1; others get their defaults.
        {"UICfg", "SpecUpdateTime", "0", updateTime, 5},
        {"UICfg", "SpecUpdateTime", "-3", updateTime, 5},
        {"UICfg", "SpecUpdateTime", "1", updateTime, 1},
        {"UICfg", "SpecUpdateTime", "250", updateTime, 250},
        {"UICfg", "SpecUpdateTime", "10000", updateTime, 5},
        {"UICfg", "SpecTopPointStopTime", "2147483647", holdTime, 200},
        {"UICfg", "SpecTopPointStopTime", "9999", holdTime, 9999},
        {"UICfg", "SpecTopPointStopTime", "0", holdTime, 0},
        {"UICfg", "SpecTopPointDownStep", "-1", markStep, 2},
        {"UICfg", "SpecTopPointDownStep", "0x7FFFFFFF", markStep, 2},
        {"UICfg", "SpecBandDownStep", "10000", barStep, 4},
        {"UICfg", "SpecBandDownStep", "12", barStep, 12},
    };
    for (const Case& c : cases) {
        // Each case overwrites the whole file with a single key, so every other field keeps its
        // default.
        WriteFile(44100, std::string("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
        const ConfigBlock loaded = Load();
        // Each getter returns a double, so integer and boolean fields are compared after
        // conversion.
        EXPECT_DOUBLE_EQ(c.field(loaded), c.expected)
            << "[" << c.section << "] " << c.key << "=" << c.text;
    }
}

// Each key of "UICfg" fills its own field, in a file written by hand.
TEST_F(ConfigFileTest, EachColourAndTimingKeyFillsItsOwnField) {
    // Distinct values 101 to 113 would expose two keys being read into the same field, or one key
    // being read into the wrong field.
    WriteFile(44100,
              "[UICfg]\nTextColor=101\nBackgroundColor=102\nButtonColor=103\nUvLevelColor=104\n"
              "SpecColor=105\nSpecTopColor=106\nGridColor=107\nGridTextColor=108\n"
              "BorderColor=109\nSpecUpdateTime=110\nSpecTopPointStopTime=111\n"
              "SpecTopPointDownStep=112\nSpecBandDownStep=113\n");
    ConfigBlock expected = Defaults();
    expected.TextColor = 101;
    expected.BackgroundColor = 102;
    expected.ButtonColor = 103;
    expected.UvLevelColor = 104;
    expected.SpecColor = 105;
    expected.SpecTopColor = 106;
    expected.GridColor = 107;
    expected.GridTextColor = 108;
    expected.BorderColor = 109;
    expected.SpecUpdateTime = 110;
    expected.SpecTopPointStopTime = 111;
    expected.SpecTopPointDownStep = 112;
    expected.SpecBandDownStep = 113;
    EXPECT_EQ(Load(), expected);
}

TEST_F(ConfigFileTest, FloatsFollowTheDecimalSeparator) {
    // With a comma separator, band 1's gain of 2/32 is written as "0,0625", and the same separator
    // reads it back exactly.
    SetIniDecimalSeparator(',');
    ASSERT_TRUE(SaveConfig(Sample(), 44100));
    EXPECT_NE(FileText(44100).find("Gain=0,0625\n"), std::string::npos);
    EXPECT_NE(FileText(44100).find("GainBase=0,77\n"), std::string::npos);
    EXPECT_EQ(Load(), Sample());

    // Read where the separator is a point, the floats give their defaults.
    SetIniDecimalSeparator('.');
    // Device gains are all fractions of 32 below 1, so none of them parses under a point separator
    // and each falls back to 0.191666.
    ConfigBlock expected = Sample();
    for (auto& band : expected.DeviceFreqBand) {
        band.Gain = 0.191666;
    }
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        // Only whole numbers read the same under both separators.
        const double gain = expected.UIFreqBand[i].Gain;
        // The gain 0.5 + 1.25i is whole only when i % 4 == 2 (for example, i = 2 gives "3"); every
        // other display gain reads as "0,…", fails under a point separator, and falls back to 1.0.
        expected.UIFreqBand[i].Gain = gain == static_cast<int>(gain) ? gain : 1.0;
    }
    // "0,77" fails to parse under a point separator, so GainBase keeps its default of 0.35.
    expected.GainBase = 0.35;
    EXPECT_EQ(Load(), expected);
}

TEST_F(ConfigFileTest, OneKeyWritersCreateTheFolder) {
    ASSERT_FALSE(fs::exists(dir_ / "LedEffCfg"));
    EXPECT_TRUE(WriteIniInteger(48000, "SamplingRate", "Val", 48000));
    EXPECT_TRUE(WriteIniFloat(48000, "WS2812CFG", "GainBase", 0.5));
    // Each one-key writer adds its section to the file in call order, and the file holds nothing
    // else.
    EXPECT_EQ(FileText(48000), "[SamplingRate]\nVal=48000\n[WS2812CFG]\nGainBase=0.5\n");

    ConfigBlock expected = Defaults();
    expected.SamplingRate = 48000;
    expected.GainBase = 0.5;
    EXPECT_EQ(Load(48000), expected);
    EXPECT_EQ(Load(44100), Defaults());  // other rates are not touched
}

TEST_F(ConfigFileTest, AFailedWriteIsReported) {
    // A plain file named LedEffCfg blocks creating the folder, so every write must fail and report
    // false.
    std::ofstream(dir_ / "LedEffCfg") << "a file where the folder should be";
    int calls = 0;
    EXPECT_FALSE(SaveConfig(Sample(), 44100, [&] { ++calls; }));
    // The band callbacks still run all 728 times even though the write itself fails.
    EXPECT_EQ(calls, 728);  // the window stays alive while the record is collected
    EXPECT_FALSE(WriteIniInteger(44100, "SamplingRate", "Val", 1));
    EXPECT_FALSE(WriteIniFloat(44100, "WS2812CFG", "GainBase", 0.5));
}

// A file-size limit fails the save as a full disk does: the settings file
// stays as it was, and nothing is left beside it.
TEST_F(ConfigFileTest, ASaveOverAFileSizeLimitFailsAndLeavesTheOldFile) {
    ASSERT_TRUE(WriteIniInteger(44100, "SamplingRate", "Val", 44100));
    const std::string old = FileText(44100);
    {
        // The limit is scoped so that it ends before the old text is read back; the full 744-key
        // text is well over 1024 bytes.
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(SaveConfig(Sample(), 44100));
    }
    EXPECT_EQ(FileText(44100), old);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "LedEffCfg")) {
        left.push_back(entry.path().filename().string());
    }
    // Only the original settings file may remain in the folder after the failed save; no partial
    // or temporary file is left behind.
    EXPECT_EQ(left, std::vector<std::string>{"44100Config.ini"});
}

}  // namespace

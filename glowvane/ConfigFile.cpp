#include "ConfigFile.h"

#include <cmath>

#include "ConfigDialogValues.h"
#include "ProgramFolder.h"
#include "vcl/IniFiles.h"

namespace {

constexpr std::int32_t kDefaultFreq = 20;
constexpr double kDefaultDeviceGain = 0.191666;
constexpr double kDefaultUiGain = 1.0;
constexpr std::uint32_t kMaxFreq = 2028;
constexpr std::uint32_t kMaxMixCount = 30;
constexpr double kDefaultGainBase = 0.35;
constexpr std::int32_t kDefaultSamplingRate = 44100;

void Call(const std::function<void()>& f) {
    if (f) {
        f();
    }
}

// A neighbour count is kept as a float in hand-edited files: it is truncated
// toward zero to 64 bits and its low 32 bits are checked. Values beyond the
// 64-bit range (and NaN) cannot be converted and count as out of range.
std::uint32_t MixCountFromFloat(double value) {
    const double t = std::trunc(value);
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) {
        return 0;
    }
    const auto count = static_cast<std::uint32_t>(static_cast<std::int64_t>(t));
    return count <= kMaxMixCount ? count : 0;
}

// The colours and timings of "UICfg", in file order.
struct UiKey {
    const char* name;
    std::uint32_t ConfigBlock::*field;
    std::int32_t defaultValue;
    bool timing = false;
};
constexpr UiKey kUiKeys[] = {
    {"TextColor", &ConfigBlock::TextColor, 8536063},
    {"BackgroundColor", &ConfigBlock::BackgroundColor, 0},
    {"ButtonColor", &ConfigBlock::ButtonColor, 3342100},
    {"UvLevelColor", &ConfigBlock::UvLevelColor, 3342100},
    {"SpecColor", &ConfigBlock::SpecColor, 3342100},
    {"SpecTopColor", &ConfigBlock::SpecTopColor, 3328255},
    {"GridColor", &ConfigBlock::GridColor, 343045},
    {"GridTextColor", &ConfigBlock::GridTextColor, 353360},
    {"BorderColor", &ConfigBlock::BorderColor, 3342100},
    {"SpecUpdateTime", &ConfigBlock::SpecUpdateTime, 5, true},
    {"SpecTopPointStopTime", &ConfigBlock::SpecTopPointStopTime, 200, true},
    {"SpecTopPointDownStep", &ConfigBlock::SpecTopPointDownStep, 2, true},
    {"SpecBandDownStep", &ConfigBlock::SpecBandDownStep, 4, true},
};

// The two kinds of band section differ in name, gain range and fallbacks.
struct BandKind {
    const char* sectionPrefix;
    double defaultGain;
    double minGain;
    double maxGain;
};
constexpr BandKind kDeviceBands{"DeviceFreqBand", kDefaultDeviceGain, 0.001, 1.0};
constexpr BandKind kUiBands{"UIFreqBand", kDefaultUiGain, 0.1, 200.0};

std::string SectionOf(const BandKind& kind, int index) {
    return kind.sectionPrefix + std::to_string(index);
}

void LoadBand(TIniFile& ini, const BandKind& kind, int index, std::uint32_t fallbackFreq,
              BandSetting& band, const std::function<void()>& processMessages) {
    const std::string section = SectionOf(kind, index);
    band.Freq = static_cast<std::uint32_t>(ini.ReadInteger(section, "Freq", kDefaultFreq));
    Call(processMessages);
    band.Gain = ini.ReadFloat(section, "Gain", kind.defaultGain);
    Call(processMessages);
    band.LBandMixCount = MixCountFromFloat(ini.ReadFloat(section, "LBandMixCount", 0));
    Call(processMessages);
    band.RBandMixCount = MixCountFromFloat(ini.ReadFloat(section, "RBandMixCount", 0));
    Call(processMessages);

    // 0, negative and above 2028 all wrap to 2028 or more.
    if (band.Freq - 1 >= kMaxFreq) {
        band.Freq = fallbackFreq;
    }
    if (!(band.Gain >= kind.minGain && band.Gain <= kind.maxGain)) {
        band.Gain = kind.defaultGain;
    }
}

void SaveBand(TIniFile& ini, const BandKind& kind, int index, const BandSetting& band,
              const std::function<void()>& processMessages) {
    const std::string section = SectionOf(kind, index);
    ini.WriteInteger(section, "Freq", static_cast<std::int32_t>(band.Freq));
    Call(processMessages);
    ini.WriteFloat(section, "Gain", band.Gain);
    Call(processMessages);
    ini.WriteInteger(section, "LBandMixCount", static_cast<std::int32_t>(band.LBandMixCount));
    Call(processMessages);
    ini.WriteInteger(section, "RBandMixCount", static_cast<std::int32_t>(band.RBandMixCount));
    Call(processMessages);
}

}  // namespace

std::string ConfigFilePath(std::uint32_t samplesPerSec) {
    return ProgramFolder() + "LedEffCfg/" + std::to_string(samplesPerSec) + "Config.ini";
}

void LoadConfig(ConfigBlock& config, std::uint32_t samplesPerSec, double binWidth,
                const std::function<void()>& processMessages) {
    TIniFile ini(ConfigFilePath(samplesPerSec));

    for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
        LoadBand(ini, kDeviceBands, i, static_cast<std::uint32_t>(i + kDefaultFreq),
                 config.DeviceFreqBand[i], processMessages);
    }
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        // May lie beyond the usable half of the transform, or beyond the
        // transform itself at high rates; the band computation deals with it.
        const auto fallback = static_cast<std::uint32_t>(i * binWidth);
        LoadBand(ini, kUiBands, i, fallback, config.UIFreqBand[i], processMessages);
    }

    // The colours are taken as they are; a timing the settings dialog would
    // not take gets its default: a fall timer's interval of 0 would stop
    // the falls and divide the peak hold by zero, and the dialog shows only
    // what four digits hold.
    for (const UiKey& key : kUiKeys) {
        std::int32_t value = ini.ReadInteger("UICfg", key.name, key.defaultValue);
        if (key.timing && !IsTiming(value, key.field)) {
            value = key.defaultValue;
        }
        config.*key.field = static_cast<std::uint32_t>(value);
    }

    config.GainBase = ini.ReadFloat("WS2812CFG", "GainBase", kDefaultGainBase);
    if (!(config.GainBase >= 0.01 && config.GainBase <= 1.0)) {
        config.GainBase = kDefaultGainBase;
    }

    config.SamplingRate = ini.ReadInteger("SamplingRate", "Val", kDefaultSamplingRate);
    config.AutoAdjVolume = ini.ReadBool("SamplingRate", "AutoAdjVolume", false);
}

bool SaveConfig(const ConfigBlock& config, std::uint32_t samplesPerSec,
                const std::function<void()>& processMessages) {
    TIniFile ini(ConfigFilePath(samplesPerSec));

    for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
        SaveBand(ini, kDeviceBands, i, config.DeviceFreqBand[i], processMessages);
    }
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        SaveBand(ini, kUiBands, i, config.UIFreqBand[i], processMessages);
    }
    for (const UiKey& key : kUiKeys) {
        ini.WriteInteger("UICfg", key.name, static_cast<std::int32_t>(config.*key.field));
    }
    ini.WriteFloat("WS2812CFG", "GainBase", config.GainBase);
    ini.WriteInteger("SamplingRate", "Val", config.SamplingRate);
    ini.WriteBool("SamplingRate", "AutoAdjVolume", config.AutoAdjVolume);
    return ini.UpdateFile();
}

bool WriteIniInteger(std::uint32_t samplesPerSec, const std::string& section,
                     const std::string& key, std::int32_t value) {
    TIniFile ini(ConfigFilePath(samplesPerSec));
    ini.WriteInteger(section, key, value);
    return ini.UpdateFile();
}

bool WriteIniFloat(std::uint32_t samplesPerSec, const std::string& section, const std::string& key,
                   double value) {
    TIniFile ini(ConfigFilePath(samplesPerSec));
    ini.WriteFloat(section, key, value);
    return ini.UpdateFile();
}

#pragma once
// The settings file: one ini file per capture sample rate,
// <program folder>/LedEffCfg/<rate>Config.ini, read key by key; a save puts
// the whole file in place at once.
//
// The window's LoadConfig, SaveConfig and WriteIniInteger each call one of
// these with the capture rate. Loading and saving hand control to
// processMessages after every band key, so the window stays alive during the
// 728 band keys; tests pass nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "ConfigBlock.h"

std::string ConfigFilePath(std::uint32_t samplesPerSec);

// Fills the whole record from the file of samplesPerSec, with the defaults,
// range checks and fallbacks of every key. binWidth gives a display band's
// fallback bin. Missing folder, file, section or key give the defaults.
void LoadConfig(ConfigBlock& config, std::uint32_t samplesPerSec, double binWidth,
                const std::function<void()>& processMessages = {});

// Writes every key of the record, unaltered. The folder and file are created
// when missing. False when the file could not be written; it is then left as
// it was.
bool SaveConfig(const ConfigBlock& config, std::uint32_t samplesPerSec,
                const std::function<void()>& processMessages = {});

// Write one key. False when the file could not be written.
bool WriteIniInteger(std::uint32_t samplesPerSec, const std::string& section,
                     const std::string& key, std::int32_t value);
bool WriteIniFloat(std::uint32_t samplesPerSec, const std::string& section, const std::string& key,
                   double value);

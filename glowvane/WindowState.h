#pragma once
// The main window's own state: everything the capture, the sample blocks, the
// transform, the bands, the drawing and the band report share. One record,
// value-initialised to zero before anything else runs, handed by pointer to
// the settings dialog.
//
// The buffers are held in the record itself rather than allocated beside it:
// their sizes are fixed, they live exactly as long as the window, and a late
// message handled after the close sequence can never reach freed memory.
// The record is large (about 1.1 MiB), so it lives on the heap with its window.

#include <array>
#include <cstdint>

#include "ConfigBlock.h"
#include "WaveFormat.h"

class MyAudio;
class TBitmap;

inline constexpr int FFT_SIZE = 4096;                               // points of the transform
inline constexpr int AUDIO_BLOCK_SIZE = 2048;                       // new samples per transform
inline constexpr std::uint32_t SAMPLE_ACCUMULATOR_SIZE = 1u << 20;  // 1 MiB
inline constexpr int UV_LEVEL_INDEX = DEVICE_BAND_COUNT;            // UvLevel in DeviceBandLevels

// Width of one transform bin in hertz as the whole program reckons it (2047,
// not 2048): bin k stands for k x BinWidth.
inline double BinWidthOf(std::uint32_t samplesPerSec) {
    return samplesPerSec * 0.5 / 2047;
}

struct KeyboardInfo {
    std::uint8_t VersionBytes[4];
    std::uint8_t BandsReplyCode;
    std::uint8_t BandCount;
    std::uint8_t LevelScale;
    std::uint8_t ModeBytes[8];
};

struct SpectrumState {
    float DpiScale;  // screen pixels per inch / 96
    MyAudio* Audio;
    TBitmap* BackBuffer;
    std::uint8_t RenderEnabled;  // a completed sample window is rendered
    WAVEFORMATEX CaptureFormat;
    std::uint32_t PeriodMs;
    // Keyboard band magnitudes 0 to 21; element UV_LEVEL_INDEX is UvLevel,
    // the level of the keyboard's bottom light (0 to 255).
    std::array<double, DEVICE_BAND_COUNT + 1> DeviceBandLevels;
    float LevelPixelsPerUnit;
    std::array<std::int32_t, UI_BAND_COUNT> BarTops;
    std::array<std::int32_t, UI_BAND_COUNT> PeakTops;
    std::array<std::uint16_t, UI_BAND_COUNT> PeakHold;
    std::uint32_t HoldTicks;
    std::array<std::uint8_t, SAMPLE_ACCUMULATOR_SIZE> SampleAccumulator;
    std::array<std::uint8_t, FFT_SIZE> SampleWindow;  // older block, then newer
    std::array<std::array<std::uint8_t, AUDIO_BLOCK_SIZE>, 2> SampleBlocks;
    std::uint8_t BothBlocksFilled;
    std::uint32_t BlockIndex;  // the block the next 2048 samples fill
    std::uint32_t SilentTicks;
    std::uint8_t NewAudio;  // a block was completed since the watchdog's last tick
    std::uint8_t NoAudio;   // no block for more than 200 ms: spectrum of silence
    std::array<double, FFT_SIZE> FftRe;
    std::array<double, FFT_SIZE> FftIm;
    double BinWidth;
    ::KeyboardInfo KeyboardInfo;
    std::uint8_t HiddenToTray;
    ::ConfigBlock ConfigBlock;
};

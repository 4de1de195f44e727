// The work of one picture on the GUI thread: the transform of the sample
// window, the drawing into the back buffer, and the band report's values.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <memory>
#include <numbers>

#include "BandMagnitudes.h"
#include "BarDisplay.h"
#include "Screen.h"
#include "UvLevel.h"
#include "vcl/Graphics.h"

namespace {

class Audio : public AudioInput {
public:
    int ReadSamples(std::uint8_t*, std::uint32_t, std::uint32_t*) override { return 0; }
    void GetChannelLevels(double* left, double* right) override { *left = *right = 127; }
    float GetMasterVolume() override { return 1.0f; }
};

// The window's state at `ppi` with the default colours, every display band
// on a bin of its own (bins 5 to 164) and a sample window of a tone mix
// whose bars stand between a third and two thirds of the height.
std::unique_ptr<SpectrumState> MakeState(int ppi, TBitmap& buffer) {
    SetScreenPixelsPerInch(ppi, ppi);
    auto state = std::make_unique<SpectrumState>();
    state->DpiScale = ppi / 96.0f;
    buffer.SetSize(static_cast<int>(state->DpiScale * 640 + 163), ppi == 96 ? 338 : 507);
    state->BackBuffer = &buffer;
    state->LevelPixelsPerUnit =
        static_cast<float>((buffer.Width() / 2 - 5) / state->DpiScale / 256);
    state->BarTops.fill(buffer.Height() - 2);
    state->PeakTops.fill(buffer.Height() - 2);
    state->HoldTicks = 40;
    state->CaptureFormat = {1, 2, 48000, 96000, 2, 8, 0};
    state->PeriodMs = 10;
    ConfigBlock& c = state->ConfigBlock;
    c.TextColor = 8536063;
    c.ButtonColor = c.UvLevelColor = c.SpecColor = c.BorderColor = 3342100;
    c.SpecTopColor = 3328255;
    c.GridColor = 343045;
    c.GridTextColor = 353360;
    c.SpecTopPointDownStep = 2;
    c.SpecBandDownStep = 4;
    c.GainBase = 0.35;
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        c.UIFreqBand[b] = BandSetting{static_cast<std::uint32_t>(b + 5), 1.0, 0, 0};
    }
    for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
        c.DeviceFreqBand[i] = BandSetting{static_cast<std::uint32_t>(i + 20), 0.191666, 2, 2};
    }
    for (int t = 0; t < FFT_SIZE; ++t) {
        double s = 0;
        for (double hz : {110.0, 440.0, 1000.0, 3000.0}) {
            s += 0.2 * std::sin(2 * std::numbers::pi * hz * t / 48000);
        }
        state->SampleWindow[t] = static_cast<std::uint8_t>(128 + 127 * s);
    }
    return state;
}

void Transform(benchmark::State& bench) {
    TBitmap buffer;
    auto state = MakeState(96, buffer);
    for (auto _ : bench) {
        TransformSampleWindow(*state);
        benchmark::DoNotOptimize(state->FftRe[20]);
    }
}
BENCHMARK(Transform);

void Picture(benchmark::State& bench) {
    TBitmap buffer;
    auto state = MakeState(static_cast<int>(bench.range(0)), buffer);
    Audio audio;
    TransformSampleWindow(*state);
    for (auto _ : bench) {
        state->BarTops.fill(buffer.Height() - 2);  // every bar drawn in full each time
        DrawPicture(*state, audio);
        benchmark::DoNotOptimize(buffer.Image().constBits());
    }
}
BENCHMARK(Picture)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

void BandReportValues(benchmark::State& bench) {
    TBitmap buffer;
    auto state = MakeState(96, buffer);
    Audio audio;
    TransformSampleWindow(*state);
    for (auto _ : bench) {
        for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
            state->DeviceBandLevels[i] = DeviceBandMagnitude(*state, i);
        }
        ComputeUvLevel(*state, audio);
        benchmark::DoNotOptimize(state->DeviceBandLevels[UV_LEVEL_INDEX]);
    }
}
BENCHMARK(BandReportValues);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the labels and the status line
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

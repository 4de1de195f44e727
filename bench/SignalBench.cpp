// Glowvane's signal path: the 4096-point transform against FFTW's, and the
// whole work each block of 2048 new samples brings (packets into blocks, the
// transform, 160 + 22 band values and the bottom-light level).
//
//   build/bench/bench_signal
//
// The transform's ratio to FFTW is time(BM_MyFFT) / time(BM_Fftw); both
// refill their input before every transform, and BM_Refill shows that cost.
// BM_BlockWork's time is per block; at 48000 samples per second a block
// completes 48000 / 2048 = 23.4 times a second, so the share of one core is
// that time x 23.4 / 1 s.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "AudioInput.h"
#include "BandMagnitudes.h"
#include "MyFFT.h"
#include "SampleBlocks.h"
#include "UvLevel.h"
#include "WindowState.h"

namespace {

constexpr int kN = FFT_SIZE;

// Music-like bytes: a few tones and some noise around silence.
std::vector<std::uint8_t> MusicBytes(std::size_t count, std::uint64_t start = 0) {
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 6);
    std::vector<std::uint8_t> bytes(count);
    const double twoPi = 2 * std::acos(-1.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(start + i) / 48000;
        double v = 128 + 40 * std::sin(twoPi * 110 * t) + 25 * std::sin(twoPi * 880 * t) +
                   10 * std::sin(twoPi * 5000 * t) + noise(rng);
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        bytes[i] = static_cast<std::uint8_t>(v);
    }
    return bytes;
}

struct Input {
    std::vector<double> re, im;
    Input() : re(kN), im(kN, 0.0) {
        const auto bytes = MusicBytes(kN);
        for (int t = 0; t < kN; ++t) {
            re[t] = bytes[t] * 50.0;
        }
    }
};

void BM_Refill(benchmark::State& state) {
    const Input input;
    std::vector<double> re(kN), im(kN);
    for (auto _ : state) {
        std::memcpy(re.data(), input.re.data(), kN * sizeof(double));
        std::memcpy(im.data(), input.im.data(), kN * sizeof(double));
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Refill);

void BM_MyFFT(benchmark::State& state) {
    const Input input;
    // Where the program keeps them: the two arrays back to back.
    auto spectrum = std::make_unique<SpectrumState>();
    double* re = spectrum->FftRe.data();
    double* im = spectrum->FftIm.data();
    MyFFT fft;
    for (auto _ : state) {
        std::memcpy(re, input.re.data(), kN * sizeof(double));
        std::memcpy(im, input.im.data(), kN * sizeof(double));
        fft.Transform(re, im, kN);
        benchmark::DoNotOptimize(re);
        benchmark::DoNotOptimize(im);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MyFFT);

void BM_Fftw(benchmark::State& state) {
    const Input input;
    auto* data = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * kN));
    auto* pristine = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * kN));
    // Planned once, with measurement, before the input is laid in.
    fftw_plan plan = fftw_plan_dft_1d(kN, data, data, FFTW_FORWARD, FFTW_MEASURE);
    for (int t = 0; t < kN; ++t) {
        pristine[t][0] = input.re[t];
        pristine[t][1] = input.im[t];
    }
    for (auto _ : state) {
        std::memcpy(data, pristine, sizeof(fftw_complex) * kN);
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
    fftw_free(pristine);
}
BENCHMARK(BM_Fftw);

// Packets of one 10 ms capture period at 48000 frames per second.
class MusicSource : public AudioInput {
public:
    static constexpr std::uint32_t kFrames = 480;
    MusicSource() : stream_(MusicBytes(48000 * 4)) {}
    int ReadSamples(std::uint8_t* out, std::uint32_t room, std::uint32_t* len) override {
        if (2 * kFrames > room) {
            return 0;
        }
        if (position_ + kFrames > stream_.size()) {
            position_ = 0;
        }
        for (std::uint32_t i = 0; i < kFrames; ++i) {  // stereo first, then the mix
            out[2 * i] = out[2 * i + 1] = stream_[position_ + i];
        }
        std::memcpy(out, stream_.data() + position_, kFrames);
        position_ += kFrames;
        *len = kFrames;
        return 1;
    }
    void GetChannelLevels(double* left, double* right) override { *left = *right = 100; }
    float GetMasterVolume() override { return 1.0f; }

private:
    std::vector<std::uint8_t> stream_;
    std::size_t position_ = 0;
};

// The band layout of a real configuration: bins spread logarithmically over
// the usable half, each band mixing `mix` neighbours on either side.
void LayOutBands(ConfigBlock& config, std::uint32_t mix) {
    auto bin = [](int i, int count) {
        return static_cast<std::uint32_t>(2 * std::pow(2000.0 / 2, static_cast<double>(i) / count));
    };
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        config.UIFreqBand[i] = {bin(i, UI_BAND_COUNT), 1.0, mix, mix};
    }
    for (int i = 0; i < DEVICE_BAND_COUNT; ++i) {
        config.DeviceFreqBand[i] = {bin(i, DEVICE_BAND_COUNT), 0.19, mix, mix};
    }
    config.GainBase = 0.35;
}

// Everything one block of 2048 new samples costs on the GUI thread, drawing
// aside. Argument: the neighbour bins mixed in on each side of every band
// (30 is the most the settings allow).
void BM_BlockWork(benchmark::State& state) {
    auto spectrum = std::make_unique<SpectrumState>();
    spectrum->RenderEnabled = 1;
    LayOutBands(spectrum->ConfigBlock, static_cast<std::uint32_t>(state.range(0)));
    MusicSource source;
    std::uint32_t accumulated = 0;
    double sink = 0;
    for (auto _ : state) {
        bool render = false;
        while (!render) {
            render = TakeAudioPacket(*spectrum, accumulated, source).render;
        }
        TransformSampleWindow(*spectrum);
        for (int b = 0; b < UI_BAND_COUNT; ++b) {
            sink += UiBandMagnitude(*spectrum, b);
        }
        for (int b = 0; b < DEVICE_BAND_COUNT; ++b) {
            spectrum->DeviceBandLevels[b] = DeviceBandMagnitude(*spectrum, b);
        }
        ComputeUvLevel(*spectrum, source);
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(spectrum->DeviceBandLevels.data());
    }
}
BENCHMARK(BM_BlockWork)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

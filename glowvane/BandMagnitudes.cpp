#include "BandMagnitudes.h"

#include <cmath>
#include <cstdint>

#include "MyFFT.h"

namespace {

// Bins above this are the mirror of the usable half; neighbours are mixed in
// from below it only.
constexpr std::uint64_t kLastUsableBin = 2047;

double BinMagnitude(const double* re, const double* im, std::uint32_t k) {
    return std::sqrt(re[k] * re[k] + im[k] * im[k]) * 0.000244140625;  // / 4096
}

}  // namespace

void TransformSampleWindow(SpectrumState& state) {
    for (int t = 0; t < FFT_SIZE; ++t) {
        state.FftRe[t] = state.NoAudio ? 127.0 : state.SampleWindow[t] * 50.0;
        state.FftIm[t] = 0.0;
    }
    MyFFT fft;
    fft.Transform(state.FftRe.data(), state.FftIm.data(), FFT_SIZE);
}

double BandMagnitude(const double* re, const double* im, const BandSetting& band) {
    const std::uint32_t f = band.Freq;
    const std::uint32_t left = band.LBandMixCount;
    const std::uint32_t right = band.RBandMixCount;
    // Only fallbacks at very high sample rates put the centre here, beyond
    // the transform: nothing of the capture lies there.
    if (f >= static_cast<std::uint32_t>(FFT_SIZE)) {
        return 0.0;
    }

    double sumL = 0.0;
    double wL = 0.0;
    if (left > 0 && f > left) {  // bin 0 is never mixed in
        wL = 1.0;
        for (std::uint32_t i = 0; i < left; ++i) {
            const double w = (i + 1.0) / (left + 1.0);
            sumL += w * BinMagnitude(re, im, f - left + i);
            wL += w;
        }
    }
    double sumR = 0.0;
    double wR = 0.0;
    if (right > 0 && std::uint64_t{f} + right <= kLastUsableBin) {
        wR = 1.0;
        for (std::uint32_t i = 0; i < right; ++i) {
            const double w = static_cast<double>(right - i) / (right + 1.0);
            sumR += w * BinMagnitude(re, im, f + 1 + i);
            wR += w;
        }
    }

    const double centre = BinMagnitude(re, im, f);
    if (wL == 0.0 && wR == 0.0) {
        return centre;
    }
    // Each active side brings its own 1 into the divisor.
    return (centre + sumL + sumR) / (wL + wR);
}

double UiBandMagnitude(const SpectrumState& state, int band) {
    if (band < 0 || band >= UI_BAND_COUNT) {
        return 0.0;
    }
    return BandMagnitude(state.FftRe.data(), state.FftIm.data(),
                         state.ConfigBlock.UIFreqBand[band]);
}

double DeviceBandMagnitude(const SpectrumState& state, int band) {
    if (band < 0 || band >= DEVICE_BAND_COUNT) {
        return 0.0;
    }
    return BandMagnitude(state.FftRe.data(), state.FftIm.data(),
                         state.ConfigBlock.DeviceFreqBand[band]);
}

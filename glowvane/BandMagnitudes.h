#pragma once
// The spectrum of the sample window and the band values read from it.

#include "ConfigBlock.h"
#include "WindowState.h"

// The transform step of RenderSpectrum: FftRe and FftIm become the 4096-point
// spectrum of SampleWindow (bytes x 50, not centred, no window function), or
// of the constant 127 while NoAudio is set.
void TransformSampleWindow(SpectrumState& state);

// Magnitude of one band of the spectrum in re and im: its centre bin mixed
// with up to LBandMixCount bins below and RBandMixCount bins above, the
// nearer ones weighing more. Bins are read only below FFT_SIZE; a band
// centred at or beyond it is 0.
double BandMagnitude(const double* re, const double* im, const BandSetting& band);

// The bars' bands (0 to 159) and the keyboard's bands (0 to 21) in the last
// transform; a band number outside the table gives 0.
double UiBandMagnitude(const SpectrumState& state, int band);
double DeviceBandMagnitude(const SpectrumState& state, int band);

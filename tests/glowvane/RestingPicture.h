#pragma once
// The window's picture as the drawing tests start from it: the width of the
// window at `ppi`, every bar and mark at rest at the bottom, a 48 kHz 8-bit
// stereo capture in 10 ms periods, the default fall steps and hold, every
// display band on a bin of its own (band b on bin b + 1) with nothing in it.
// The colours are the test's to set.

#include <memory>

#include "Screen.h"
#include "WindowState.h"
#include "vcl/Graphics.h"

// Sets the screen to `ppi` and `state` up for a picture `height` pixels high
// drawn into `buffer`, which it sizes.
inline void SetUpRestingPicture(SpectrumState& s, int ppi, int height, TBitmap& buffer) {
    SetScreenPixelsPerInch(ppi, ppi);  // the canvas's font follows the screen
    s.DpiScale = ppi / 96.0f;
    const int width = static_cast<int>(s.DpiScale * 640 + 161 + 2);
    buffer.SetSize(width, height);
    s.BackBuffer = &buffer;
    s.LevelPixelsPerUnit = static_cast<float>((width / 2 - 5) / s.DpiScale / 256.0);
    s.BarTops.fill(height - 2);
    s.PeakTops.fill(height - 2);  // they start at the top edge and fall
    s.HoldTicks = 40;
    s.CaptureFormat = {1, 2, 48000, 96000, 2, 8, 0};
    s.PeriodMs = 10;
    ConfigBlock& c = s.ConfigBlock;
    c.SpecTopPointDownStep = 2;
    c.SpecBandDownStep = 4;
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        c.UIFreqBand[b] = BandSetting{static_cast<std::uint32_t>(b + 1), 1.0, 0, 0};
    }
}

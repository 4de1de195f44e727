#include "SpectrumDrawing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Spectrum.h"
#include "vcl/Graphics.h"

namespace {

struct Geometry {
    int W;    // picture width
    int Hb;   // picture height
    int H;    // a mark's resting row; bars end just above it
    float s;  // screen scale
    int w;    // bar width
};

Geometry GeometryOf(const SpectrumState& state) {
    Geometry g{};
    g.W = state.BackBuffer->Width();
    g.Hb = state.BackBuffer->Height();
    g.H = g.Hb - 2;
    g.s = state.DpiScale;
    g.w = static_cast<int>(4 * g.s);
    return g;
}

int BarLeft(const Geometry& g, int band) {
    return 2 + band * (g.w + 1);
}

TColor Colour(std::uint32_t stored) {
    return static_cast<TColor>(stored);
}

}  // namespace

void DrawPicture(SpectrumState& state, AudioInput& audio) {
    const Geometry g = GeometryOf(state);
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Brush().Color = Colour(state.ConfigBlock.BackgroundColor);
    canvas->Brush().Style = bsSolid;
    canvas->Pen().Color = Colour(state.ConfigBlock.BorderColor);
    canvas->Rectangle(0, 0, g.W, g.Hb);
    DrawSpectrum(state);
    DrawLevelMeter(state, audio);
    DrawStatusLine(state);
}

void DrawSpectrum(SpectrumState& state) {
    const Geometry g = GeometryOf(state);
    const ConfigBlock& config = state.ConfigBlock;
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Pen().Color = Colour(config.GridColor);
    canvas->Font().SetColor(Colour(config.GridTextColor));

    // 50 dB at the bottom to 0 dB at the top, 42 x s pixels apart; the
    // labels sit at the right end of their lines, on the background brush.
    for (int i = 1; i <= 6; ++i) {
        const std::string label = std::to_string(60 - 10 * i) + "dB";
        const int y = static_cast<int>(g.H - 42.0 * g.s * i);
        const int tw = canvas->TextWidth(label);
        const int th = canvas->TextHeight(label);
        canvas->MoveTo(2, y);
        canvas->LineTo(g.W - 2 - tw, y);
        canvas->TextOut(g.W - 2 - tw, y - th / 2, label);
    }

    const std::uint16_t hold = static_cast<std::uint16_t>(state.HoldTicks & 0xFFFF);
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        const double m = UiBandMagnitude(state, b);
        // The offset 35 is not scaled: at larger scales quiet bands show more.
        const double v =
            (std::log(std::fabs(m) + 1.0) * 35.0 * g.s - 35.0) * config.UIFreqBand[b].Gain;
        const int top = static_cast<int>(g.H - (v > g.H ? g.H : v));
        const int x0 = BarLeft(g, b);

        if (state.PeakTops[b] > top - 2) {
            state.PeakTops[b] = top - 2;
            state.PeakHold[b] = hold;
        }
        canvas->Pen().Color = Colour(config.SpecTopColor);
        canvas->MoveTo(x0, state.PeakTops[b]);
        canvas->LineTo(x0 + g.w, state.PeakTops[b]);

        canvas->Pen().Color = Colour(config.SpecColor);
        if (state.BarTops[b] > top) {
            state.BarTops[b] = top;
        }
        // A bar at full height (top row 0) is not drawn while it stays there.
        if (state.BarTops[b] > 0) {
            for (int x = x0; x < x0 + g.w; ++x) {
                canvas->MoveTo(x, state.BarTops[b]);
                canvas->LineTo(x, g.H);
            }
        }
    }
}

void DrawLevelMeter(SpectrumState& state, AudioInput& audio) {
    const Geometry g = GeometryOf(state);
    double left = 0.0;
    double right = 0.0;
    if (!state.NoAudio) {
        double leftLevel = 0.0;
        double rightLevel = 0.0;
        audio.GetChannelLevels(&leftLevel, &rightLevel);
        left = g.s * leftLevel * state.LevelPixelsPerUnit;
        right = g.s * rightLevel * state.LevelPixelsPerUnit;
        if (state.ConfigBlock.AutoAdjVolume) {
            const float volume = audio.GetMasterVolume();
            left *= volume;
            right *= volume;
        }
    }
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Pen().Color = Colour(state.ConfigBlock.UvLevelColor);
    const int cx = g.W / 2;
    const float rows = 12 * g.s;
    // The two middle columns, cx - 1 and cx, stay empty.
    if (left > 0 && rows > 0) {
        for (int k = 0; k < rows; ++k) {
            const int y = static_cast<int>(36 * g.s + k);
            canvas->MoveTo(static_cast<int>(cx - left), y);
            canvas->LineTo(cx - 1, y);
        }
    }
    if (right > 0 && rows > 0) {
        for (int k = 0; k < rows; ++k) {
            const int y = static_cast<int>(36 * g.s + k);
            canvas->MoveTo(cx + 1, y);
            canvas->LineTo(static_cast<int>(cx + right), y);
        }
    }
}

void DrawStatusLine(SpectrumState& state) {
    const Geometry g = GeometryOf(state);
    const WAVEFORMATEX& format = state.CaptureFormat;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Kernel Scheduling Time:%d(ms),   Channel:%d,   Sampling Rate:%d,   Bit:%d(bit)",
                  static_cast<int>(state.PeriodMs), format.nChannels,
                  static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample);
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Font().SetColor(Colour(state.ConfigBlock.TextColor));
    const TBrushStyle brush = canvas->Brush().Style;
    canvas->Brush().Style = bsClear;  // the text over what is drawn beneath
    const int tw = canvas->TextWidth(text);
    canvas->TextOut(g.W / 2 - tw / 2, static_cast<int>(12 * g.s), text);
    canvas->Brush().Style = brush;
}

bool UpdateFalls(SpectrumState& state) {
    const int H = state.BackBuffer->Height() - 2;
    const float s = state.DpiScale;
    const ConfigBlock& config = state.ConfigBlock;
    bool moved = false;
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        const std::int32_t peak = state.PeakTops[b];
        const std::int32_t bar = state.BarTops[b];
        if (state.PeakHold[b] > 0) {
            --state.PeakHold[b];
            moved = true;
        } else {
            // Counted in signed 64 bits: a mark above the top edge (a bar at
            // full height puts it at -2) falls step by step like any other,
            // and no step from the settings file can wrap round.
            const std::int64_t next =
                std::int64_t{state.PeakTops[b]} + std::int64_t{config.SpecTopPointDownStep};
            state.PeakTops[b] = next >= H ? H : static_cast<std::int32_t>(next);
        }

        if (state.BarTops[b] >= H) {
            state.BarTops[b] = H;
        } else {
            const float next = state.BarTops[b] + config.SpecBandDownStep * s;
            state.BarTops[b] = next >= H ? H : static_cast<std::int32_t>(next);
        }
        moved = moved || state.PeakTops[b] != peak || state.BarTops[b] != bar;
    }
    return moved;
}

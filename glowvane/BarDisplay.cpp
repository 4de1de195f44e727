/*
 * Draws the spectrum display into BackBuffer's canvas and moves its bars and peak marks. Every
 * drawing function recomputes PictureGeometry from BackBuffer's size and DpiScale, so a resized
 * picture needs no other notice. DrawPicture paints in a fixed order: background, grid, each band
 * raised then drawn, level meter, and last the status line on a clear brush over the rest. Bars
 * and marks live in SpectrumState as row numbers, smaller meaning higher: RaiseBand only lowers
 * them, and UpdateFalls moves them down toward H. The functions that take a clip rectangle let a
 * caller redraw only one region.
 */
#include "BarDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "BandMagnitudes.h"
#include "vcl/Graphics.h"

namespace {

TColor Colour(std::uint32_t stored) {
    return static_cast<TColor>(stored);
}

// The pixels from..to - 1 along one axis.
struct Span {
    int from;
    int to;
};

// The pixels LineTo sets along its axis going from a to b: a included, b
// left out, in either direction.
Span LineSpan(int a, int b) {
    // LineTo(10, 5) sets pixels 10 down to 6, so the span is {6, 11}; when a == b nothing is drawn
    // and the span is the empty {0, 0}.
    if (a < b) {
        return {a, b};
    }
    if (a > b) {
        return {b + 1, a + 1};
    }
    return {0, 0};
}

// The part of `span` inside both from..to - 1 ranges.
Span Within(Span span, int from1, int to1, int from2, int to2) {
    // The result may have from >= to, which every caller treats as empty.
    return {std::max({span.from, from1, from2}), std::min({span.to, to1, to2})};
}

// Row k of the level meter.
int MeterRow(const PictureGeometry& g, int k) {
    // The whole sum is truncated, so at s = 1.5 row k lies at 54 + k.
    return static_cast<int>(36 * g.s + k);
}

}  // namespace

PictureGeometry GeometryOf(const SpectrumState& state) {
    PictureGeometry g{};
    g.W = state.BackBuffer->Width();
    g.Hb = state.BackBuffer->Height();
    // At Hb = 400, H is 398, the row just above the frame's bottom row 399.
    g.H = g.Hb - 2;
    g.s = state.DpiScale;
    // At s = 1.25 a bar is 5 pixels wide.
    g.w = static_cast<int>(4 * g.s);
    // The 0dB line lies 252 s rows above H, which is row 146 at Hb = 400 and s = 1; a picture too
    // short for it clamps it to row 0.
    g.top = std::max(GridRow(g, 6), 0);
    return g;
}

int GridRow(const PictureGeometry& g, int i) {
    return static_cast<int>(g.H - 42.0 * g.s * i);
}

int BarLeft(const PictureGeometry& g, int band) {
    // Each bar is followed by a 1-pixel gap: at w = 4, bar 159 covers columns 797 to 800.
    return 2 + band * (g.w + 1);
}

void DrawPicture(SpectrumState& state, AudioInput& audio) {
    // The background comes first because its Rectangle fills the whole picture, and the status
    // line comes last so that its text lies over everything else.
    DrawBackground(state);
    DrawSpectrum(state);
    DrawLevelMeter(state, audio);
    DrawStatusLine(state);
}

void DrawBackground(SpectrumState& state) {
    const PictureGeometry g = GeometryOf(state);
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Brush().Color = Colour(state.ConfigBlock.BackgroundColor);
    canvas->Brush().Style = bsSolid;
    canvas->Pen().Color = Colour(state.ConfigBlock.BorderColor);
    // The brush fills and the pen outlines columns 0 to W - 1 and rows 0 to Hb - 1.
    canvas->Rectangle(0, 0, g.W, g.Hb);
}

void DrawSpectrum(SpectrumState& state) {
    const PictureGeometry g = GeometryOf(state);
    DrawGrid(state);
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        // Each band is raised before it is drawn, so it shows the last transform's value.
        RaiseBand(state, g, b);
        DrawBand(state, g, b, g.Whole());
    }
}

void DrawGrid(SpectrumState& state) {
    const PictureGeometry g = GeometryOf(state);
    const ConfigBlock& config = state.ConfigBlock;
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Pen().Color = Colour(config.GridColor);
    canvas->Font().SetColor(Colour(config.GridTextColor));

    // 50 dB at the bottom to 0 dB at the top, 42 x s pixels apart; the
    // labels sit at the right end of their lines, on the background brush.
    for (int i = 1; i <= 6; ++i) {
        const std::string label = std::to_string(60 - 10 * i) + "dB";
        const int y = GridRow(g, i);
        const int tw = canvas->TextWidth(label);
        const int th = canvas->TextHeight(label);
        canvas->MoveTo(2, y);
        // Each line stops where its label begins, and the label is centred on the line by half the
        // text height.
        canvas->LineTo(g.W - 2 - tw, y);
        canvas->TextOut(g.W - 2 - tw, y - th / 2, label);
    }
}

void RaiseBand(SpectrumState& state, const PictureGeometry& g, int band) {
    // Example at s = 1 and gain 1: m = 19.09 gives a log of 3, so v = 3 x 35 - 35 = 70 and top = H
    // - 70. m = 0 gives v = -35, a top below the resting row, which lowers neither value once both
    // have fallen to rest.
    const double m = UiBandMagnitude(state, band);
    // The offset 35 is not scaled: at larger scales quiet bands show more.
    const double v = (std::log(std::fabs(m) + 1.0) * 35.0 * g.s - 35.0) *
                     state.ConfigBlock.UIFreqBand[band].Gain;
    // Above full scale the bar stops short of the "0dB" line, so that its
    // mark, 2 rows above its top, lies on it.
    const int top = std::max(static_cast<int>(g.H - (v > g.H ? g.H : v)), g.top + 2);
    // A bar rises at once and only falls through UpdateFalls.
    if (state.PeakTops[band] > top - 2) {
        // The mark goes 2 rows above the bar's top and starts holding. PeakHold takes the low 16
        // bits of HoldTicks, and UpdateFalls counts it down before the mark may fall.
        state.PeakTops[band] = top - 2;
        state.PeakHold[band] = static_cast<std::uint16_t>(state.HoldTicks & 0xFFFF);
    }
    if (state.BarTops[band] > top) {
        state.BarTops[band] = top;
    }
}

void DrawBand(SpectrumState& state, const PictureGeometry& g, int band, const TRect& clip) {
    const ConfigBlock& config = state.ConfigBlock;
    TCanvas* canvas = state.BackBuffer->Canvas();
    const int x0 = BarLeft(g, band);
    // Columns are clipped to both the clip rectangle and the picture. A zero bar width, which any
    // s below 0.25 gives, leaves nothing to draw.
    const Span columns = Within(LineSpan(x0, x0 + g.w), clip.Left, clip.Right, 0, g.W);
    if (columns.from >= columns.to) {
        return;
    }
    // Nothing reaches above the "0dB" line.
    const int peak = state.PeakTops[band];
    if (peak >= std::max(clip.Top, g.top) && peak < std::min(clip.Bottom, g.Hb)) {
        canvas->Pen().Color = Colour(config.SpecTopColor);
        canvas->MoveTo(columns.from, peak);
        // LineTo leaves out columns.to, so the mark is exactly as wide as the visible part of the
        // bar.
        canvas->LineTo(columns.to, peak);
    }
    const Span rows =
        Within(LineSpan(state.BarTops[band], g.H), clip.Top, clip.Bottom, g.top, g.Hb);
    if (rows.from < rows.to) {
        canvas->Pen().Color = Colour(config.SpecColor);
        // One vertical line is drawn per column, each leaving out rows.to.
        for (int x = columns.from; x < columns.to; ++x) {
            canvas->MoveTo(x, rows.from);
            canvas->LineTo(x, rows.to);
        }
    }
}

void DrawLevelMeter(SpectrumState& state, AudioInput& audio) {
    DrawLevelMeter(state, LevelMeterOf(state, audio), GeometryOf(state).Whole());
}

LevelMeterLines LevelMeterOf(const SpectrumState& state, AudioInput& audio) {
    const PictureGeometry g = GeometryOf(state);
    double left = 0.0;
    double right = 0.0;
    if (!state.NoAudio) {
        double leftLevel = 0.0;
        double rightLevel = 0.0;
        audio.GetChannelLevels(&leftLevel, &rightLevel);
        // Levels become pixels per side, scaled by the screen scale and LevelPixelsPerUnit; with
        // AutoAdjVolume set, the master volume scales them as well.
        left = g.s * leftLevel * state.LevelPixelsPerUnit;
        right = g.s * rightLevel * state.LevelPixelsPerUnit;
        if (state.ConfigBlock.AutoAdjVolume) {
            const float volume = audio.GetMasterVolume();
            left *= volume;
            right *= volume;
        }
    }
    LevelMeterLines meter{};
    const float rows = 12 * g.s;
    meter.firstRow = MeterRow(g, 0);
    // rows ends as the smallest whole count that reaches 12 s: s = 1.1 gives 13.2 and so 14 rows.
    while (meter.rows < rows) {
        ++meter.rows;
    }
    meter.lastRow = MeterRow(g, meter.rows - 1);
    // The two middle columns, cx - 1 and cx, stay empty.
    const int cx = g.W / 2;
    if (left > 0 && meter.rows > 0) {
        // Example with cx = 400 and left = 30.7: trunc(369.3) = 369 gives columns 369 to 398. A
        // level of at most one pixel gives an equal pair and no line.
        const Span span = Within(LineSpan(static_cast<int>(cx - left), cx - 1), 0, g.W, 0, g.W);
        meter.leftFrom = span.from;
        meter.leftTo = span.to;
    }
    if (right > 0 && meter.rows > 0) {
        // The right side mirrors the left: columns cx + 1 to trunc(cx + right) - 1, which is 401
        // to 429 for right = 30.7.
        const Span span = Within(LineSpan(cx + 1, static_cast<int>(cx + right)), 0, g.W, 0, g.W);
        meter.rightFrom = span.from;
        meter.rightTo = span.to;
    }
    return meter;
}

void DrawLevelMeter(SpectrumState& state, const LevelMeterLines& meter, const TRect& clip) {
    const PictureGeometry g = GeometryOf(state);
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Pen().Color = Colour(state.ConfigBlock.UvLevelColor);
    for (const Span side :
         {Span{meter.leftFrom, meter.leftTo}, Span{meter.rightFrom, meter.rightTo}}) {
        // Each side is clipped horizontally once, and then each row is checked against the clip
        // and the picture height.
        const Span columns = Within(side, clip.Left, clip.Right, 0, g.W);
        if (columns.from >= columns.to) {
            continue;
        }
        for (int k = 0; k < meter.rows; ++k) {
            const int y = MeterRow(g, k);
            if (y >= std::max(clip.Top, 0) && y < std::min(clip.Bottom, g.Hb)) {
                canvas->MoveTo(columns.from, y);
                canvas->LineTo(columns.to, y);
            }
        }
    }
}

std::string StatusText(const SpectrumState& state) {
    const WAVEFORMATEX& format = state.CaptureFormat;
    char text[160];
    // snprintf cuts a text longer than 159 characters instead of writing past the buffer.
    std::snprintf(text, sizeof text,
                  "Kernel Scheduling Time:%d(ms),   Channel:%d,   Sampling Rate:%d,   Bit:%d(bit)",
                  static_cast<int>(state.PeriodMs), format.nChannels,
                  static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample);
    return text;
}

TPoint StatusTextPosition(SpectrumState& state, const std::string& text) {
    const PictureGeometry g = GeometryOf(state);
    const int tw = state.BackBuffer->Canvas()->TextWidth(text);
    // The text is centred using the width measured with the canvas's current font, which
    // DrawStatusLine does not change before it draws; y is trunc(12 s).
    return TPoint{g.W / 2 - tw / 2, static_cast<int>(12 * g.s)};
}

void DrawStatusLine(SpectrumState& state) {
    const std::string text = StatusText(state);
    const TPoint at = StatusTextPosition(state, text);
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Font().SetColor(Colour(state.ConfigBlock.TextColor));
    // The brush style is saved and restored so that later drawing keeps the style that was set
    // before.
    const TBrushStyle brush = canvas->Brush().Style;
    canvas->Brush().Style = bsClear;  // the text over what is drawn beneath
    canvas->TextOut(at.X, at.Y, text);
    canvas->Brush().Style = brush;
}

bool UpdateFalls(SpectrumState& state) {
    const PictureGeometry g = GeometryOf(state);
    const ConfigBlock& config = state.ConfigBlock;
    bool moved = false;
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        const std::int32_t peak = state.PeakTops[b];
        const std::int32_t bar = state.BarTops[b];
        // A held mark counts as moved, so the caller keeps stepping until the hold runs out.
        if (state.PeakHold[b] > 0) {
            --state.PeakHold[b];
            moved = true;
        } else {
            // Counted in signed 64 bits: no step from the settings file can
            // wrap round.
            const std::int64_t next =
                std::int64_t{state.PeakTops[b]} + std::int64_t{config.SpecTopPointDownStep};
            // A mark never sinks below H: with H = 398, a peak at 397 and a step of 2, the mark
            // lands on 398.
            state.PeakTops[b] = next >= g.H ? g.H : static_cast<std::int32_t>(next);
        }

        // A bar at or beyond its resting row is set to H.
        if (state.BarTops[b] >= g.H) {
            state.BarTops[b] = g.H;
        } else {
            // At s = 1.5 and a step of 4 a bar falls 6 rows; the float sum is truncated back to a
            // row.
            const float next = state.BarTops[b] + config.SpecBandDownStep * g.s;
            state.BarTops[b] = next >= g.H ? g.H : static_cast<std::int32_t>(next);
        }
        // A band also counts as moved when a clamp changed one of its values.
        moved = moved || state.PeakTops[b] != peak || state.BarTops[b] != bar;
    }
    return moved;
}

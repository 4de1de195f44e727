#pragma once
// Glowvane's display, drawn into BackBuffer: 160 bars with a falling peak
// mark each over a grid labelled in decibels, a left and right level meter
// near the top, and a status line with the capture format. Bars and marks
// rise when a picture is drawn and fall on the fall timer's ticks.
//
// Geometry, for a BackBuffer of W x Hb pixels at screen scale s: H = Hb - 2;
// a bar reaches down to row H - 1 and a mark at rest lies on row H, just
// above the frame's bottom row; bar b is trunc(4 s) pixels wide and starts at
// x = 2 + b (trunc(4 s) + 1). The pixel rules are those of the canvas
// (Rectangle and LineTo leave out their far edge).
//
// The spectrum keeps below its "0dB" line, the top of its scale: above it
// lie the status line, the level meter and the window's buttons. A band at
// full scale or louder reaches that line with its mark and stops two rows
// below it with its bar.
//
// Everything here needs BackBuffer, which exists from a successful start of
// the capture on.

#include <string>

#include "AudioInput.h"
#include "WindowState.h"
#include "vcl/Classes.h"

// The whole picture: background and frame, grid, marks and bars, level
// meter, status line.
void DrawPicture(SpectrumState& state, AudioInput& audio);

// Grid with its labels, then for each band its peak mark and bar, raised to
// the band's value in the last transform.
void DrawSpectrum(SpectrumState& state);

// The left channel's level grows leftwards from the middle, the right
// channel's rightwards; nothing while NoAudio is set.
void DrawLevelMeter(SpectrumState& state, AudioInput& audio);

// "Kernel Scheduling Time:10(ms),   Channel:2,   ..." centred near the top.
void DrawStatusLine(SpectrumState& state);

// One fall step: a held peak mark waits a tick less, others fall by
// SpecTopPointDownStep pixels; bars fall by trunc(SpecBandDownStep x s)
// pixels; neither goes below its resting row. Nothing is drawn. False when
// nothing moved: every later step would then leave everything as it is too.
bool UpdateFalls(SpectrumState& state);

// ---------------------------------------------------------------- parts
// The pieces the picture is made of, for drawing it in parts
// (IncrementalDisplay.h). Each draws exactly the pixels the whole picture gets
// from it, as far as they lie inside `clip`.

struct PictureGeometry {
    int W;    // picture width
    int Hb;   // picture height
    int H;    // a mark's resting row; bars end just above it
    int top;  // the "0dB" line: the highest row of a mark, two above a bar's
    float s;  // screen scale
    int w;    // bar width

    TRect Whole() const { return TRect{0, 0, W, Hb}; }
};

PictureGeometry GeometryOf(const SpectrumState& state);
// The row of grid line i, 1 ("50dB") to 6 ("0dB").
int GridRow(const PictureGeometry& g, int i);
// The left edge of band b's bar and mark.
int BarLeft(const PictureGeometry& g, int band);

// Background and frame.
void DrawBackground(SpectrumState& state);
// The grid lines and their labels.
void DrawGrid(SpectrumState& state);

// Raises band b's peak mark and bar to the band's value in the last transform.
void RaiseBand(SpectrumState& state, const PictureGeometry& g, int band);
// Band b's peak mark, then its bar, where they stand now.
void DrawBand(SpectrumState& state, const PictureGeometry& g, int band, const TRect& clip);

// The meter's lines: on each of its `rows` rows, firstRow to lastRow, the
// pixels leftFrom to leftTo - 1 and rightFrom to rightTo - 1 (none where
// from >= to).
struct LevelMeterLines {
    int firstRow;
    int lastRow;
    int rows;
    int leftFrom, leftTo;
    int rightFrom, rightTo;
    bool operator==(const LevelMeterLines&) const = default;
};
LevelMeterLines LevelMeterOf(const SpectrumState& state, AudioInput& audio);
void DrawLevelMeter(SpectrumState& state, const LevelMeterLines& meter, const TRect& clip);

// The status line's text, and the position of its top-left corner.
std::string StatusText(const SpectrumState& state);
TPoint StatusTextPosition(SpectrumState& state, const std::string& text);

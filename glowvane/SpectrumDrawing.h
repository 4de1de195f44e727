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
// Everything here needs BackBuffer, which exists from a successful start of
// the capture on.

#include "AudioInput.h"
#include "SpectrumState.h"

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

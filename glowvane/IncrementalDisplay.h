#pragma once
// Glowvane's picture as DrawPicture draws it, pixel for pixel, drawn anew
// only where it changed since the last one. From one picture to the next the
// background, the frame, the grid and its labels and the status line stay
// as they were; what moves are the bands' marks and bars and the level
// meter. Redrawing the whole picture 23 times a second and showing all of it
// again cost more than everything else the program does.
//
// A changed area is put back to the picture beneath the bands (kept from the
// last whole picture) and the marks and bars, the meter and the status line
// are drawn again inside it, in the picture's order. The picture is drawn
// whole the first time, after a change of size, scale, colours, font or
// status text, and after anything else drew into BackBuffer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AudioInput.h"
#include "BarDisplay.h"
#include "WindowState.h"
#include "vcl/Graphics.h"

class IncrementalDisplay {
public:
    // Raises the bands and draws the picture into state.BackBuffer, as
    // DrawPicture does. Returns the areas of the picture that changed: the
    // whole picture, or at most one around the bands, the meter's and the
    // status line's.
    const std::vector<TRect>& Draw(SpectrumState& state, AudioInput& audio);

private:
    // What the picture looks like apart from the bands and the meter.
    struct Look {
        const TBitmap* bitmap = nullptr;
        int width = 0;
        int height = 0;
        float scale = 0;
        std::uint32_t colours[8] = {};
        std::string fontName;
        int fontHeight = 0;
        TFontStyles fontStyle = 0;
        std::string status;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const SpectrumState& state);

    void DrawWhole(SpectrumState& state, const PictureGeometry& g, const LevelMeterLines& meter);
    void DrawChanges(SpectrumState& state, const PictureGeometry& g, const LevelMeterLines& meter);
    // Puts `area` back to the picture beneath the bands and draws every mark
    // and bar in it, then, as asked, the meter and the status line.
    void Redraw(SpectrumState& state, const PictureGeometry& g, const TRect& area,
                const LevelMeterLines* meter, bool status);
    void PutBack(SpectrumState& state, const TRect& area);
    // The area that holds every pixel of the status line's text.
    TRect StatusArea(SpectrumState& state) const;

    bool drawn_ = false;
    Look look_;
    std::uint64_t changeCount_ = 0;  // BackBuffer's, after the last picture
    TBitmap beneath_;                // background, frame, grid and labels
    // For each row, where the plain background that starts at x = 1 ends:
    // an area inside that run is put back by filling it, without reading
    // beneath_.
    std::vector<int> plainUntil_;
    std::array<std::int32_t, UI_BAND_COUNT> peaks_{};  // as last drawn
    std::array<std::int32_t, UI_BAND_COUNT> bars_{};
    LevelMeterLines meter_{};
    TRect statusArea_{};
    std::vector<TRect> redrawn_;  // this picture's areas drawn anew
    std::vector<TRect> changed_;
};

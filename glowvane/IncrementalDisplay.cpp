/*
 * Keeps the back buffer's spectrum picture up to date by redrawing only what moved since the last
 * picture. Draw compares a Look snapshot and BackBuffer's change count with those of the last
 * picture. It then calls either DrawWhole or DrawChanges, and afterwards records the tops, the
 * meter and the change count it drew. DrawWhole keeps the background and grid in beneath_ and
 * measures, for each row, how far the plain background runs. PutBack uses both to restore an area
 * by filling or copying, before Redraw draws bands, meter and status over it. The rectangle
 * helpers treat any rectangle with Right <= Left or Bottom <= Top as empty.
 */
#include "IncrementalDisplay.h"

#include <algorithm>
#include <climits>

namespace {

bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Strict overlap: rectangles that only share an edge, such as Right 10 against Left 10, do not
// overlap, and an empty one overlaps nothing.
bool Overlap(const TRect& a, const TRect& b) {
    return !IsEmpty(a) && !IsEmpty(b) && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
           b.Top < a.Bottom;
}

// The intersection; when the two do not meet the result is inverted, IsEmpty reports it empty, and
// the callers test for that before drawing.
TRect Common(const TRect& a, const TRect& b) {
    return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
}

// The smallest rectangle that holds both; an empty one adds nothing.
TRect Bounding(const TRect& a, const TRect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// Rows from..to - 1.
struct Rows {
    // INT_MAX..INT_MIN means no rows yet, so from >= to tests for empty; Add ignores empty ranges
    // and widens to the span of the union, gaps between ranges included.
    int from = INT_MAX;
    int to = INT_MIN;
    void Add(int first, int end) {
        if (first < end) {
            from = std::min(from, first);
            to = std::max(to, end);
        }
    }
};

// The rows a bar whose top is `top` covers, as LineTo draws it down to H.
Rows BarRows(int top, int H) {
    Rows rows;
    // A bar above the base line covers top..H-1 and one below it covers H+1..top, e.g. top 105
    // with H 100 gives rows 101..105; a top equal to H covers nothing.
    if (top < H) {
        rows.Add(top, H);
    } else if (top > H) {
        rows.Add(H + 1, top + 1);
    }
    return rows;
}

// The rows where a band's mark and bar differ between two pictures.
Rows ChangedRows(int peakBefore, int barBefore, int peakNow, int barNow, int H) {
    Rows changed;
    // The old mark's row must be put back and the new one drawn, so both rows count.
    if (peakBefore != peakNow) {
        changed.Add(peakBefore, peakBefore + 1);
        changed.Add(peakNow, peakNow + 1);
    }
    if (barBefore != barNow) {
        const Rows before = BarRows(barBefore, H);
        const Rows now = BarRows(barNow, H);
        // For example with H 100, tops 40 and 50 give rows 40..49 rather than 40..99.
        if (before.to == H && now.to == H) {
            // Both reach down to H: they differ only between their tops.
            changed.Add(std::min(before.from, now.from), std::max(before.from, now.from));
        } else {
            // Otherwise the span of both is taken, e.g. tops 40 and 105 with H 100 give rows
            // 40..105.
            changed.Add(before.from, before.to);
            changed.Add(now.from, now.to);
        }
    }
    return changed;
}

// Bounding box of the left and right column spans over firstRow..lastRow inclusive; empty when
// there are no rows or neither span has width.
TRect MeterArea(const LevelMeterLines& meter) {
    TRect area{};
    if (meter.rows <= 0) {
        return area;
    }
    if (meter.leftFrom < meter.leftTo) {
        area =
            Bounding(area, TRect{meter.leftFrom, meter.firstRow, meter.leftTo, meter.lastRow + 1});
    }
    if (meter.rightFrom < meter.rightTo) {
        area = Bounding(area,
                        TRect{meter.rightFrom, meter.firstRow, meter.rightTo, meter.lastRow + 1});
    }
    return area;
}

}  // namespace

// Everything whose change would make a partial redraw wrong: the bitmap pointer catches BackBuffer
// being replaced, and because the status text is compared, a new status forces a whole picture.
IncrementalDisplay::Look IncrementalDisplay::LookOf(const SpectrumState& state) {
    const ConfigBlock& c = state.ConfigBlock;
    const TFont& font = state.BackBuffer->Canvas()->Font();
    Look look;
    look.bitmap = state.BackBuffer;
    look.width = state.BackBuffer->Width();
    look.height = state.BackBuffer->Height();
    look.scale = state.DpiScale;
    const std::uint32_t colours[] = {c.BackgroundColor, c.BorderColor,  c.GridColor,
                                     c.GridTextColor,   c.SpecTopColor, c.SpecColor,
                                     c.UvLevelColor,    c.TextColor};
    std::copy(std::begin(colours), std::end(colours), look.colours);
    look.fontName = font.Name();
    look.fontHeight = font.Height();
    look.fontStyle = font.Style();
    look.status = StatusText(state);
    return look;
}

const std::vector<TRect>& IncrementalDisplay::Draw(SpectrumState& state, AudioInput& audio) {
    const PictureGeometry g = GeometryOf(state);
    // Bands are raised first, so the whole or partial picture and the tops stored afterwards all
    // use this call's PeakTops and BarTops.
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        RaiseBand(state, g, b);
    }
    const LevelMeterLines meter = LevelMeterOf(state, audio);
    Look look = LookOf(state);
    // changed_ is reused, so the returned reference holds this picture's areas only until the next
    // Draw.
    changed_.clear();
    if (!drawn_ || !(look == look_) || state.BackBuffer->ChangeCount() != changeCount_) {
        look_ = std::move(look);
        DrawWhole(state, g, meter);
    } else {
        DrawChanges(state, g, meter);
    }
    // Recorded after drawing as what the picture now shows; the change count is read after this
    // call's own drawing, so only drawing by others makes it differ next time.
    peaks_ = state.PeakTops;
    bars_ = state.BarTops;
    meter_ = meter;
    changeCount_ = state.BackBuffer->ChangeCount();
    drawn_ = true;
    return changed_;
}

void IncrementalDisplay::DrawWhole(SpectrumState& state, const PictureGeometry& g,
                                   const LevelMeterLines& meter) {
    const TRect whole = g.Whole();
    DrawBackground(state);
    DrawGrid(state);
    // Copied before any band is drawn, so beneath_ holds only what lies under the bands and
    // PutBack can restore it.
    beneath_.SetSize(g.W, g.Hb);
    beneath_.Canvas()->CopyRect(whole, state.BackBuffer->Canvas(), whole);
    const TColor background = ColorToRGB(static_cast<TColor>(state.ConfigBlock.BackgroundColor));
    // Each row's scan starts at x = 1 and stops at the first pixel not in the background colour,
    // or at W; the configured colour is resolved to RGB to compare with pixels read back.
    plainUntil_.assign(static_cast<std::size_t>(g.Hb), 1);
    for (int y = 0; y < g.Hb; ++y) {
        int x = 1;
        while (x < g.W && beneath_.Canvas()->Pixel(x, y) == background) {
            ++x;
        }
        plainUntil_[static_cast<std::size_t>(y)] = x;
    }
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        DrawBand(state, g, b, whole);
    }
    DrawLevelMeter(state, meter, whole);
    DrawStatusLine(state);
    // Measured after each whole picture, since a change of status text, font or size always takes
    // this path.
    statusArea_ = StatusArea(state);
    changed_.push_back(whole);
}

void IncrementalDisplay::DrawChanges(SpectrumState& state, const PictureGeometry& g,
                                     const LevelMeterLines& meter) {
    const TRect whole = g.Whole();
    redrawn_.clear();
    TRect bands{};
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        const Rows rows =
            ChangedRows(peaks_[b], bars_[b], state.PeakTops[b], state.BarTops[b], g.H);
        if (rows.from >= rows.to) {
            continue;  // the band stands as it stood
        }
        const int x0 = BarLeft(g, b);
        // The band's column, g.w pixels wide from BarLeft, over only the changed rows, clipped to
        // the picture.
        const TRect strip = Common(TRect{x0, rows.from, x0 + g.w, rows.to}, whole);
        if (!IsEmpty(strip)) {
            Redraw(state, g, strip, nullptr, false);
            redrawn_.push_back(strip);
            bands = Bounding(bands, strip);
        }
    }
    // One area around all bands that changed: each area shown anew costs
    // the window more than the pixels between the bands' strips.
    if (!IsEmpty(bands)) {
        changed_.push_back(bands);
    }
    // An area must be drawn again once PutBack has erased part of it, that is, when it overlaps
    // any area already redrawn in this picture.
    const auto touched = [this](const TRect& area) {
        return std::any_of(redrawn_.begin(), redrawn_.end(),
                           [&](const TRect& r) { return Overlap(r, area); });
    };
    // The meter where it was and where it is now, over the bands beneath it.
    const TRect meterNow = MeterArea(meter);
    // The old and new meter areas are joined so that pixels of the previous meter are cleared too.
    if (!(meter == meter_) || touched(meterNow)) {
        const TRect area = Common(Bounding(MeterArea(meter_), meterNow), whole);
        if (!IsEmpty(area)) {
            Redraw(state, g, area, &meter, false);
            redrawn_.push_back(area);
            changed_.push_back(area);
        }
    }
    // The status line over whatever changed beneath it.
    if (touched(statusArea_)) {
        // The meter is passed as well, since the status area put back may cover meter pixels.
        Redraw(state, g, statusArea_, &meter, true);
        changed_.push_back(statusArea_);
    }
}

void IncrementalDisplay::Redraw(SpectrumState& state, const PictureGeometry& g, const TRect& area,
                                const LevelMeterLines* meter, bool status) {
    PutBack(state, area);
    // The bands whose columns can reach into the area; DrawBand keeps to it.
    const int step = g.w + 1;
    // Band indexes are widened by one on each side and clamped, so truncating division and a Left
    // near 0 still include every band that can meet the area; extra bands only cost time.
    const int first = std::clamp((area.Left - 2) / step - 1, 0, UI_BAND_COUNT - 1);
    const int last = std::clamp((area.Right - 2) / step + 1, 0, UI_BAND_COUNT - 1);
    for (int b = first; b <= last; ++b) {
        DrawBand(state, g, b, area);
    }
    if (meter != nullptr) {
        DrawLevelMeter(state, *meter, area);
    }
    if (status) {
        DrawStatusLine(state);  // all of its text lies inside the area
    }
}

void IncrementalDisplay::PutBack(SpectrumState& state, const TRect& area) {
    TCanvas* canvas = state.BackBuffer->Canvas();
    canvas->Brush().Color = static_cast<TColor>(state.ConfigBlock.BackgroundColor);
    canvas->Brush().Style = bsSolid;
    // A row is filled only when the area's whole width lies in that row's plain run from x = 1;
    // rows index plainUntil_, so the area must lie within the rows measured by the last whole
    // picture.
    const auto plain = [&](int y) {
        return area.Left >= 1 && area.Right <= plainUntil_[static_cast<std::size_t>(y)];
    };
    // Consecutive rows with the same choice share one call, e.g. plain rows 10..19 and other rows
    // 20..29 give one FillRect and one CopyRect.
    for (int y = area.Top; y < area.Bottom;) {
        const bool fill = plain(y);
        int end = y + 1;
        while (end < area.Bottom && plain(end) == fill) {
            ++end;
        }
        const TRect rows{area.Left, y, area.Right, end};
        if (fill) {
            canvas->FillRect(rows);
        } else {
            canvas->CopyRect(rows, beneath_.Canvas(), rows);
        }
        y = end;
    }
}

// Found by drawing the text on a black and on a white ground: whatever it
// changed on either is its ink. A pixel more on each side leaves room for
// doubt.
TRect IncrementalDisplay::StatusArea(SpectrumState& state) const {
    const std::string text = StatusText(state);
    const TPoint at = StatusTextPosition(state, text);
    TCanvas* canvas = state.BackBuffer->Canvas();
    // A margin of one text height plus two leaves room for ink that reaches outside the measured
    // text box.
    const int margin = canvas->TextHeight(text) + 2;
    TBitmap scratch(canvas->TextWidth(text) + 2 * margin, canvas->TextHeight(text) + 2 * margin);
    TCanvas* ink = scratch.Canvas();
    ink->Font().Assign(canvas->Font());
    ink->Font().SetColor(static_cast<TColor>(state.ConfigBlock.TextColor));
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // Two grounds, because ink in exactly one ground's colour is invisible on that ground; a pixel
    // counts when it differs on either.
    for (const TColor ground : {clBlack, clWhite}) {
        ink->Brush().Style = bsSolid;
        ink->Brush().Color = ground;
        ink->FillRect(TRect{0, 0, scratch.Width(), scratch.Height()});
        ink->Brush().Style = bsClear;
        ink->TextOut(margin, margin, text);
        for (int y = 0; y < scratch.Height(); ++y) {
            for (int x = 0; x < scratch.Width(); ++x) {
                if (ink->Pixel(x, y) != ground) {
                    box = TRect{std::min(box.Left, x), std::min(box.Top, y),
                                std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
                }
            }
        }
    }
    // No ink at all, as with empty text, gives an empty area, which overlaps nothing and so is
    // never redrawn.
    if (IsEmpty(box)) {
        return TRect{};
    }
    // Maps scratch coordinates to the picture's, where the text was drawn at margin; the -1 here
    // and +2 on the far sides add one pixel on each side, e.g. at.X 200, margin 14, box.Left 15
    // give Left 200.
    const int dx = at.X - margin - 1;
    const int dy = at.Y - margin - 1;
    return Common(TRect{box.Left + dx, box.Top + dy, box.Right + dx + 2, box.Bottom + dy + 2},
                  GeometryOf(state).Whole());
}

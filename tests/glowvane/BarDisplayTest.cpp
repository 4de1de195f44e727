// The picture's geometry, pixel by pixel: grid rows, bar positions and
// widths, peak marks, the level meter, the status line, and the falls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BarDisplay.h"
#include "FakeAudio.h"
#include "RestingPicture.h"
#include "Screen.h"
#include "vcl/Graphics.h"

namespace {

constexpr TColor kBackground = RGB(0, 0, 0);
constexpr TColor kBorder = RGB(255, 0, 0);
constexpr TColor kGrid = RGB(0, 0, 255);
constexpr TColor kGridText = RGB(255, 255, 0);
constexpr TColor kSpecTop = RGB(255, 0, 255);
constexpr TColor kSpec = RGB(0, 255, 0);
constexpr TColor kMeter = RGB(0, 255, 255);
constexpr TColor kText = RGB(255, 255, 255);

// m = 3175 with gain 1 at s = 1: v = 35 ln(3176) - 35 = 247.2, top 88.
constexpr double kStrong = 3175;

class BarDisplay : public ::testing::Test {
protected:
    // A picture of the window's size at `ppi`, every display band on a bin
    // of its own (band b on bin b + 1) with nothing in it.
    void Make(int ppi, int height = 0) {
        state_ = std::make_unique<SpectrumState>();
        SpectrumState& s = *state_;
        if (height == 0) {
            height = ppi == 96 ? 338 : 507;
        }
        bitmap_ = std::make_unique<TBitmap>();
        SetUpRestingPicture(s, ppi, height, *bitmap_);
        ConfigBlock& c = s.ConfigBlock;
        c.BackgroundColor = kBackground;
        c.BorderColor = kBorder;
        c.GridColor = kGrid;
        c.GridTextColor = kGridText;
        c.SpecTopColor = kSpecTop;
        c.SpecColor = kSpec;
        c.UvLevelColor = kMeter;
        c.TextColor = kText;
    }
    void TearDown() override { SetScreenPixelsPerInch(0, 0); }

    void SetMagnitude(int band, double m) { state_->FftRe[band + 1] = m * 4096; }
    void Draw() { DrawPicture(*state_, audio_); }
    TColor At(int x, int y) { return bitmap_->Canvas()->Pixel(x, y); }
    int W() const { return bitmap_->Width(); }
    int H() const { return bitmap_->Height() - 2; }

    std::unique_ptr<SpectrumState> state_;
    std::unique_ptr<TBitmap> bitmap_;
    FakeAudio audio_;
};

TEST_F(BarDisplay, FrameAndGridRowsAtEachScale) {
    struct Case {
        int ppi;
        int rows[6];  // "0dB" to "50dB"
    };
    for (const Case& c :
         {Case{96, {84, 126, 168, 210, 252, 294}}, Case{144, {127, 190, 253, 316, 379, 442}}}) {
        SCOPED_TRACE(c.ppi);
        Make(c.ppi);
        Draw();
        EXPECT_EQ(At(0, 0), kBorder);
        EXPECT_EQ(At(W() - 1, H() + 1), kBorder);
        EXPECT_EQ(At(0, 150), kBorder);
        EXPECT_EQ(At(1, 1), kBackground);
        // Column 2 holds grid lines on exactly these rows.
        std::vector<int> gridRows;
        for (int y = 0; y <= H() + 1; ++y) {
            if (At(2, y) == kGrid) {
                gridRows.push_back(y);
            }
        }
        EXPECT_EQ(gridRows, std::vector<int>(std::begin(c.rows), std::end(c.rows)));
        EXPECT_EQ(At(1, c.rows[0]), kBackground);  // lines start at x = 2
        EXPECT_EQ(c.rows[5], static_cast<int>(H() - 42 * state_->DpiScale));
        // Each line ends where its label begins, near the right edge.
        for (int y : c.rows) {
            int labelInk = 0;
            int lineEnd = 0;
            for (int x = 2; x < W() - 1; ++x) {
                lineEnd = At(x, y) == kGrid ? x : lineEnd;
            }
            for (int x = lineEnd + 1; x < W() - 1; ++x) {
                for (int dy = -8; dy <= 8; ++dy) {
                    // Smoothed text: count what is mostly the label's yellow.
                    const TColor p = At(x, y + dy);
                    labelInk += GetRValue(p) > 100 && GetGValue(p) > 100 && GetBValue(p) < 60;
                }
            }
            EXPECT_GT(lineEnd, W() - 60) << y;
            EXPECT_GT(labelInk, 5) << y;
        }
    }
}

TEST_F(BarDisplay, BarsSitSideBySideWithTheirPeakMarksTwoRowsAbove) {
    struct Case {
        int ppi;
        int width;         // bar width
        double magnitude;  // below full scale at that scale
        int top;           // the bar's top for it
    };
    // At 1.5: v = 52.5 ln(1001) - 35 = 327.7, top trunc(505 - 327.7).
    for (const Case& c : {Case{96, 4, kStrong, 88}, Case{144, 6, 1000, 177}}) {
        SCOPED_TRACE(c.ppi);
        Make(c.ppi);
        for (int b : {0, 1, 80, 159}) {
            SetMagnitude(b, c.magnitude);
        }
        Draw();
        for (int b : {0, 1, 80, 159}) {
            SCOPED_TRACE(b);
            const int x0 = 2 + b * (c.width + 1);
            EXPECT_EQ(state_->BarTops[b], c.top);
            EXPECT_EQ(state_->PeakTops[b], c.top - 2);
            EXPECT_EQ(state_->PeakHold[b], 40);
            for (int x = x0; x < x0 + c.width; ++x) {
                EXPECT_EQ(At(x, c.top), kSpec) << x;
                EXPECT_EQ(At(x, H() - 1), kSpec) << x;
                EXPECT_NE(At(x, H()), kSpec) << x;  // bars end above the marks' resting row
                EXPECT_NE(At(x, c.top - 1), kSpec) << x;
                EXPECT_EQ(At(x, c.top - 2), kSpecTop) << x;
            }
            EXPECT_NE(At(x0 - 1, c.top + 5), kSpec);
            EXPECT_NE(At(x0 + c.width, c.top + 5), kSpec);
            EXPECT_NE(At(x0 + c.width, c.top - 2), kSpecTop);
        }
        // The last bar ends one pixel inside the frame.
        EXPECT_EQ(2 + 159 * (c.width + 1) + c.width, W() - 2);
        EXPECT_EQ(At(W() - 1, 200), kBorder);
        // A band with nothing in it raises neither bar nor mark; the mark
        // is drawn at rest, just above the frame's bottom row.
        EXPECT_EQ(state_->BarTops[2], H());
        EXPECT_EQ(state_->PeakTops[2], H());
        EXPECT_EQ(At(2 + 2 * (c.width + 1), H()), kSpecTop);
        EXPECT_EQ(At(2 + 2 * (c.width + 1), H() + 1), kBorder);
    }
}

// Each bar is scaled by its own band's gain: v = 247.2 x gain.
TEST_F(BarDisplay, EachBarTakesItsOwnBandsGain) {
    Make(96);
    state_->ConfigBlock.UIFreqBand[80].Gain = 0.5;
    state_->ConfigBlock.UIFreqBand[159].Gain = 0.25;
    for (int b = 0; b < UI_BAND_COUNT; ++b) {
        SetMagnitude(b, kStrong);
    }
    Draw();
    const struct {
        int band;
        int top;
    } bars[] = {{0, 88}, {79, 88}, {80, 212}, {81, 88}, {158, 88}, {159, 274}};
    for (const auto& bar : bars) {
        EXPECT_EQ(state_->BarTops[bar.band], bar.top) << bar.band;
    }
}

// Full scale is the "0dB" line. A band that reaches it, or goes beyond it
// by any amount, is drawn at full height: its mark on that line, its bar
// from two rows below down to the bottom, and nothing of it above, where
// the level meter, the status line and the buttons are.
TEST_F(BarDisplay, ABandAtOrAboveFullScaleStandsFullHeightBelowTheZeroDbLine) {
    struct Case {
        const char* name;
        int ppi;
        double magnitude;
    };
    const Case cases[] = {
        {"at full scale: v = 35 ln(3640) - 35 = 252", 96, 3639},
        {"above full scale, below the picture's top: v = 300", 96, 14347},
        {"far above the picture's top", 96, 1e9},
        {"above full scale at 1.5", 144, kStrong},
        {"far above at 1.5", 144, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.ppi);
        const int zeroDb = static_cast<int>(H() - 252 * state_->DpiScale);
        const int w = static_cast<int>(4 * state_->DpiScale);
        const int band = 10;
        SetMagnitude(band, c.magnitude);
        Draw();
        EXPECT_EQ(state_->PeakTops[band], zeroDb);
        EXPECT_EQ(state_->BarTops[band], zeroDb + 2);
        const int x0 = 2 + band * (w + 1);
        for (int x = x0; x < x0 + w; ++x) {
            SCOPED_TRACE(x);
            for (int y = 1; y < zeroDb; ++y) {
                ASSERT_NE(At(x, y), kSpec) << y;
                ASSERT_NE(At(x, y), kSpecTop) << y;
            }
            EXPECT_EQ(At(x, zeroDb), kSpecTop);
            EXPECT_NE(At(x, zeroDb + 1), kSpec);
            for (int y = zeroDb + 2; y < H(); ++y) {
                ASSERT_EQ(At(x, y), kSpec) << y;
            }
        }
    }
}

// Whatever the bars and marks hold, even a top above the picture, nothing
// is drawn above the line.
TEST_F(BarDisplay, NothingIsDrawnAboveTheZeroDbLine) {
    Make(96);
    state_->BarTops.fill(-5);
    state_->PeakTops.fill(0);
    Draw();
    for (int y = 1; y < 84; ++y) {
        for (int x = 1; x < W() - 1; ++x) {
            ASSERT_NE(At(x, y), kSpec) << x << "," << y;
            ASSERT_NE(At(x, y), kSpecTop) << x << "," << y;
        }
    }
    EXPECT_EQ(At(2, 84), kSpec);
}

TEST_F(BarDisplay, PeakMarksHoldThenFallBarsFallAtOnce) {
    Make(96);
    SetMagnitude(0, kStrong);
    Draw();
    SetMagnitude(0, 0);
    for (int tick = 0; tick < 40; ++tick) {
        UpdateFalls(*state_);
    }
    EXPECT_EQ(state_->PeakTops[0], 86);  // held 40 ticks
    EXPECT_EQ(state_->PeakHold[0], 0);
    EXPECT_EQ(state_->BarTops[0], 248);  // 88 + 40 x 4
    UpdateFalls(*state_);
    EXPECT_EQ(state_->PeakTops[0], 88);
    UpdateFalls(*state_);
    EXPECT_EQ(state_->PeakTops[0], 90);
    for (int tick = 0; tick < 200; ++tick) {
        UpdateFalls(*state_);
    }
    EXPECT_EQ(state_->PeakTops[0], H());  // at rest, never below
    EXPECT_EQ(state_->BarTops[0], H());
    Draw();
    EXPECT_EQ(At(2, H()), kSpecTop);
    EXPECT_NE(At(2, H() - 1), kSpec);
}

TEST_F(BarDisplay, AFallStepTellsWhetherAnythingMoved) {
    Make(96);
    EXPECT_FALSE(UpdateFalls(*state_));  // everything at rest
    state_->PeakHold[3] = 1;             // a mark still held counts down
    EXPECT_TRUE(UpdateFalls(*state_));
    EXPECT_FALSE(UpdateFalls(*state_));
    state_->BarTops[5] = 100;
    EXPECT_TRUE(UpdateFalls(*state_));
    // Steps of 0: raised bars and marks stay where they are.
    state_->ConfigBlock.SpecTopPointDownStep = 0;
    state_->ConfigBlock.SpecBandDownStep = 0;
    state_->PeakTops[6] = 50;
    EXPECT_FALSE(UpdateFalls(*state_));
    EXPECT_EQ(state_->BarTops[5], 104);
    EXPECT_EQ(state_->PeakTops[6], 50);
}

TEST_F(BarDisplay, FallEdgeCases) {
    struct Case {
        const char* name;
        int ppi, height;
        int peak, hold;
        std::uint32_t peakStep;
        int bar;
        std::uint32_t barStep;
        int peakAfter, barAfter;
    };
    const Case cases[] = {
        {"a bar falls trunc(4 x 1.5) = 6 at 1.5", 144, 507, 505, 0, 2, 100, 4, 505, 106},
        {"330 + 6 reaches H 336: the bar ends there", 144, 338, 336, 0, 2, 330, 4, 336, 336},
        {"330 + 4 does not", 96, 338, 336, 0, 2, 330, 4, 336, 334},
        {"a held mark waits", 96, 338, 50, 3, 2, 336, 4, 50, 336},
        {"a mark above the top edge falls by its step", 96, 338, -2, 0, 2, 336, 4, 0, 336},
        {"also by a step of 1", 96, 338, -2, 0, 1, 336, 4, -1, 336},
        {"steps too large to add stop at the bottom", 96, 338, 10, 0, 0xFFFFFFF0u, 0, 0xFFFFFFF0u,
         336, 336},
        {"a mark below the bottom comes back to it", 96, 338, 400, 0, 2, 400, 4, 336, 336},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.ppi, c.height);
        state_->PeakTops[7] = c.peak;
        state_->PeakHold[7] = static_cast<std::uint16_t>(c.hold);
        state_->ConfigBlock.SpecTopPointDownStep = c.peakStep;
        state_->BarTops[7] = c.bar;
        state_->ConfigBlock.SpecBandDownStep = c.barStep;
        UpdateFalls(*state_);
        EXPECT_EQ(state_->PeakTops[7], c.peakAfter);
        EXPECT_EQ(state_->BarTops[7], c.barAfter);
        if (c.hold > 0) {
            EXPECT_EQ(state_->PeakHold[7], c.hold - 1);
        }
    }
}

TEST_F(BarDisplay, LevelMeterGrowsOutwardsFromTheMiddle) {
    struct Case {
        int ppi;
        int firstRow, rows;
    };
    for (const Case& c : {Case{96, 36, 12}, Case{144, 54, 18}}) {
        SCOPED_TRACE(c.ppi);
        Make(c.ppi);
        audio_.left = 128;
        audio_.right = 255.9375;
        Draw();
        const int cx = W() / 2;
        const double perUnit = state_->DpiScale * state_->LevelPixelsPerUnit;
        const int leftEnd = static_cast<int>(cx - 128 * perUnit);
        const int rightEnd = static_cast<int>(cx + 255.9375 * perUnit);
        for (int y = c.firstRow; y < c.firstRow + c.rows; ++y) {
            EXPECT_EQ(At(leftEnd, y), kMeter) << y;
            EXPECT_EQ(At(cx - 2, y), kMeter) << y;
            EXPECT_NE(At(cx - 1, y), kMeter) << y;  // the two middle columns stay empty
            EXPECT_NE(At(cx, y), kMeter) << y;
            EXPECT_EQ(At(cx + 1, y), kMeter) << y;
            EXPECT_EQ(At(rightEnd - 1, y), kMeter) << y;
            EXPECT_NE(At(rightEnd, y), kMeter) << y;
            EXPECT_NE(At(leftEnd - 1, y), kMeter) << y;
        }
        EXPECT_NE(At(cx - 2, c.firstRow - 1), kMeter);
        EXPECT_NE(At(cx - 2, c.firstRow + c.rows), kMeter);
        // A full level reaches to about 5 pixels from the edge.
        EXPECT_NEAR(W() - 1 - rightEnd, 5, 1);
    }

    Make(96);
    audio_.left = audio_.right = 200;
    state_->ConfigBlock.AutoAdjVolume = true;
    audio_.masterVolume = 0.5f;
    Draw();
    const int halfLength = static_cast<int>(200 * state_->LevelPixelsPerUnit * 0.5);
    EXPECT_EQ(At(W() / 2 + halfLength - 1, 40), kMeter);
    EXPECT_NE(At(W() / 2 + halfLength + 1, 40), kMeter);

    state_->NoAudio = 1;
    Draw();
    for (int x = 1; x < W() - 1; ++x) {
        ASSERT_NE(At(x, 40), kMeter) << x;
    }
}

TEST_F(BarDisplay, StatusLineIsCentredNearTheTop) {
    for (int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        Make(ppi);
        Draw();
        const int top = static_cast<int>(12 * state_->DpiScale);
        int left = W(), right = 0, first = H(), ink = 0;
        for (int y = 0; y < 36 * state_->DpiScale; ++y) {
            for (int x = 0; x < W(); ++x) {
                const TColor p = At(x, y);  // smoothed text: mostly white
                if (GetRValue(p) > 150 && GetGValue(p) > 150 && GetBValue(p) > 150) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    first = std::min(first, y);
                    ++ink;
                }
            }
        }
        EXPECT_GT(ink, 100);
        EXPECT_GE(first, top);
        EXPECT_LT(first, top + 6 * state_->DpiScale);
        EXPECT_NEAR((left + right) / 2.0, W() / 2.0, 3);
    }
}

}  // namespace

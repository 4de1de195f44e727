// The picture drawn in parts against the picture drawn whole: the same
// pixels after every picture of a long random run, every changed pixel
// inside an area reported as changed, and only what changed drawn anew.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "BarDisplay.h"
#include "FakeAudio.h"
#include "IncrementalDisplay.h"
#include "RestingPicture.h"
#include "Screen.h"
#include "vcl/Graphics.h"

namespace {

class IncrementalDisplayTest : public ::testing::Test {
protected:
    // The window's picture at `ppi`, band b on bin b + 1, nothing in it.
    void Make(int ppi) {
        state_ = std::make_unique<SpectrumState>();
        SpectrumState& s = *state_;
        parts_ = std::make_unique<TBitmap>();
        SetUpRestingPicture(s, ppi, 338 * ppi / 96, *parts_);
        whole_ = std::make_unique<TBitmap>(parts_->Width(), parts_->Height());
        picture_ = std::make_unique<IncrementalDisplay>();
        ConfigBlock& c = s.ConfigBlock;
        c.TextColor = 8536063;
        c.BackgroundColor = 0x101010;
        c.BorderColor = c.UvLevelColor = c.SpecColor = 3342100;
        c.SpecTopColor = 3328255;
        c.GridColor = 343045;
        c.GridTextColor = 353360;
    }
    void TearDown() override { SetScreenPixelsPerInch(0, 0); }

    void SetMagnitude(int band, double m) { state_->FftRe[band + 1] = m * 4096; }

    // Draws the next picture both ways and compares them.
    const std::vector<TRect>& DrawBoth() {
        state_->BackBuffer = parts_.get();
        const std::vector<TRect>& changed = picture_->Draw(*state_, audio_);
        state_->BackBuffer = whole_.get();
        DrawPicture(*state_, audio_);  // raises nothing more: the bands stand where they rose
        state_->BackBuffer = parts_.get();
        return changed;
    }

    // The first pixel where the two pictures differ, or an empty text.
    std::string Difference() const {
        const QImage& a = parts_->Image();
        const QImage& b = whole_->Image();
        for (int y = 0; y < a.height(); ++y) {
            const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (rowA[x] != rowB[x]) {
                    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return "";
    }

    std::unique_ptr<SpectrumState> state_;
    std::unique_ptr<TBitmap> parts_;
    std::unique_ptr<TBitmap> whole_;
    std::unique_ptr<IncrementalDisplay> picture_;
    FakeAudio audio_;
};

// One flag per pixel of a width x height picture: inside one of the areas.
std::vector<char> Covered(const std::vector<TRect>& areas, int width, int height) {
    std::vector<char> covered(static_cast<std::size_t>(width) * height, 0);
    for (const TRect& r : areas) {
        for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, height); ++y) {
            for (int x = std::max(r.Left, 0); x < std::min(r.Right, width); ++x) {
                covered[static_cast<std::size_t>(y) * width + x] = 1;
            }
        }
    }
    return covered;
}

TEST_F(IncrementalDisplayTest, EveryPictureIsThePictureDrawnWhole) {
    for (int ppi : {96, 120, 144}) {
        SCOPED_TRACE(ppi);
        Make(ppi);
        std::mt19937 random(ppi);
        auto chance = [&](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        auto uniform = [&](double from, double to) {
            return std::uniform_real_distribution<double>(from, to)(random);
        };
        QImage before;
        for (int picture = 0; picture < 200; ++picture) {
            SCOPED_TRACE(picture);
            if (chance(80)) {
                for (int b = 0; b < UI_BAND_COUNT; ++b) {
                    // Silence, quiet to loud bands, and bands above full height.
                    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
                    SetMagnitude(b, kind < 3 ? 0.0 : kind < 9 ? std::exp(uniform(0, 9)) : 1e9);
                }
            }
            state_->NoAudio = chance(10) ? 1 : 0;
            audio_.left = uniform(0, 255.9375);
            audio_.right = chance(10) ? 0.0 : uniform(0, 255.9375);
            state_->ConfigBlock.AutoAdjVolume = chance(30);
            audio_.masterVolume = static_cast<float>(uniform(0, 1));
            for (int fall = std::uniform_int_distribution<int>(0, 12)(random); fall > 0; --fall) {
                UpdateFalls(*state_);
            }
            if (chance(3)) {
                state_->ConfigBlock.SpecColor ^= 0x00FF00;
            }
            if (chance(3)) {
                state_->ConfigBlock.TextColor ^= 0xFF0000;
            }
            if (chance(3)) {
                parts_->Canvas()->SetPixel(picture % 700, picture % 300,
                                           clRed);  // drawn by another
            }
            before = parts_->Image().copy();
            const std::vector<TRect> changed = DrawBoth();
            ASSERT_EQ(Difference(), "");
            const QImage& after = parts_->Image();
            const std::vector<char> covered = Covered(changed, after.width(), after.height());
            for (int y = 0; y < after.height(); ++y) {
                const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
                const auto* is = reinterpret_cast<const QRgb*>(after.constScanLine(y));
                for (int x = 0; x < after.width(); ++x) {
                    if (was[x] != is[x]) {
                        ASSERT_TRUE(covered[static_cast<std::size_t>(y) * after.width() + x])
                            << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST_F(IncrementalDisplayTest, OnlyWhatChangedIsDrawnAnew) {
    Make(96);
    EXPECT_EQ(DrawBoth().size(), 1u);  // the first picture is drawn whole
    EXPECT_TRUE(DrawBoth().empty());   // nothing moved

    // A band rising from rest: its mark and the new part of its bar.
    SetMagnitude(7, 3175);  // top 88
    std::vector<TRect> changed = DrawBoth();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Left, 2 + 7 * 5);
    EXPECT_EQ(changed[0].Right, 2 + 7 * 5 + 4);
    EXPECT_EQ(changed[0].Top, 86);
    EXPECT_EQ(changed[0].Bottom, 337);  // the mark left its resting row 336
    EXPECT_EQ(Difference(), "");

    // The bar falls 4 pixels; the mark is held.
    SetMagnitude(7, 0);
    UpdateFalls(*state_);
    changed = DrawBoth();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Top, 88);
    EXPECT_EQ(changed[0].Bottom, 92);
    EXPECT_EQ(Difference(), "");

    // The meter appears: its rows, over whatever lies beneath.
    audio_.left = audio_.right = 100;
    changed = DrawBoth();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Top, 36);
    EXPECT_EQ(changed[0].Bottom, 48);
    EXPECT_EQ(Difference(), "");

    // Any colour changed: drawn whole again.
    for (std::uint32_t ConfigBlock::*colour :
         {&ConfigBlock::TextColor, &ConfigBlock::BackgroundColor, &ConfigBlock::UvLevelColor,
          &ConfigBlock::SpecColor, &ConfigBlock::SpecTopColor, &ConfigBlock::GridColor,
          &ConfigBlock::GridTextColor, &ConfigBlock::BorderColor}) {
        state_->ConfigBlock.*colour ^= 0x00FFFF;
        changed = DrawBoth();
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].Width(), parts_->Width());
        EXPECT_EQ(changed[0].Height(), parts_->Height());
        EXPECT_EQ(Difference(), "");
    }
}

}  // namespace

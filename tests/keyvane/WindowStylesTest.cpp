// The built-in window styles: complete and legible.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WindowStyles.h"

namespace {

// The relative luminance of the accessibility guidelines: each channel is linearised and the
// channels are weighted 0.2126, 0.7152 and 0.0722, so white gives 1 and black gives 0.
double Luminance(TColor color) {
    const auto channel = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(color)) + 0.7152 * channel(GetGValue(color)) +
           0.0722 * channel(GetBValue(color));
}

// The contrast ratio of the accessibility guidelines, 1 to 21.
double Contrast(TColor a, TColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Averages each channel with integer division (255 and 0 give 127), in the way that disabled text
// is faded toward its background.
TColor Halfway(TColor a, TColor b) {
    return RGB(static_cast<std::uint8_t>((GetRValue(a) + GetRValue(b)) / 2),
               static_cast<std::uint8_t>((GetGValue(a) + GetGValue(b)) / 2),
               static_cast<std::uint8_t>((GetBValue(a) + GetBValue(b)) / 2));
}

}  // namespace

// Names must be non-empty, unique and different from the system style's name.
TEST(WindowStyles, ThirtyNineStylesWithNamesOfTheirOwn) {
    const auto& styles = WindowStyles();
    ASSERT_EQ(styles.size(), 39u);
    std::set<std::string> names;
    for (const TStyleDefinition& style : styles) {
        EXPECT_FALSE(style.Name.empty());
        EXPECT_NE(style.Name, TStyleManager::SystemStyleName);
        EXPECT_TRUE(names.insert(style.Name).second) << style.Name;
    }
}

TEST(WindowStyles, EveryTextIsReadableOnItsBackground) {
    for (const TStyleDefinition& style : WindowStyles()) {
        const TStyleColors& c = style.Colors;
        SCOPED_TRACE(style.Name);
        // 7.0 and 4.5 are the guidelines' enhanced and minimum contrast ratios for normal text.
        EXPECT_GE(Contrast(c.WindowText, c.Window), 7.0);
        EXPECT_GE(Contrast(c.Text, c.Base), 7.0);
        EXPECT_GE(Contrast(c.ButtonText, c.Button), 4.5);
        EXPECT_GE(Contrast(c.HighlightedText, c.Highlight), 4.5);
        EXPECT_GE(Contrast(c.ToolTipText, c.ToolTipBase), 4.5);
        // Disabled text (halfway to its background) still reads, and a
        // selection or progress bar stands out from the window.
        EXPECT_GE(Contrast(Halfway(c.WindowText, c.Window), c.Window), 2.0);
        EXPECT_GE(Contrast(Halfway(c.ButtonText, c.Button), c.Button), 1.8);
        EXPECT_GE(Contrast(c.Highlight, c.Window), 1.8);
    }
}

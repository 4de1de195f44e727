// What the settings dialog's fields accept when a value is committed, their
// key filters, and the texts the dialog shows.
#include "ConfigDialogValues.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>

namespace {

TEST(ConfigDialogValues, ADecimalIsDigitsWithOnePointInsideItsRange) {
    struct Case {
        const char* text;
        std::optional<double> value;  // in 0.001 to 1.0
    };
    for (const Case& c : {
             Case{"0.5", 0.5},
             Case{"1", 1.0},
             Case{"0.001", 0.001},
             Case{".5", 0.5},
             Case{"1.", 1.0},
             Case{"00.25", 0.25},
             Case{"0.0005", std::nullopt},  // below the range
             Case{"1.5", std::nullopt},     // above it
             Case{"0", std::nullopt},
             Case{"", std::nullopt},  // no number at all
             Case{".", std::nullopt},
             Case{"0,5", std::nullopt},  // the other decimal separator
             Case{"0.5.1", std::nullopt},
             Case{"-0.5", std::nullopt},
             Case{"+0.5", std::nullopt},
             Case{" 0.5", std::nullopt},
             Case{"5e-1", std::nullopt},
             Case{"0x1", std::nullopt},
             Case{"nan", std::nullopt},
             Case{"0.5abc", std::nullopt},
         }) {
        EXPECT_EQ(DecimalInRange(c.text, 0.001, 1.0), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(DecimalInRange("150", 0.1, 200.0), 150.0);
    EXPECT_EQ(DecimalInRange("200", 0.1, 200.0), 200.0);
    EXPECT_EQ(DecimalInRange("200.01", 0.1, 200.0), std::nullopt);
}

TEST(ConfigDialogValues, ATimingIsOneToFourDigitsAndNoLessThanItsLeast) {
    struct Case {
        const char* text;
        std::uint32_t least;
        std::optional<std::uint32_t> value;
    };
    for (const Case& c : {
             Case{"20", 1, 20u},
             Case{"9999", 1, 9999u},
             Case{"0001", 1, 1u},
             Case{"0", 1, std::nullopt},  // the fall timer's interval is at least 1
             Case{"0", 0, 0u},
             Case{"", 0, std::nullopt},
             Case{"1.5", 0, std::nullopt},
             Case{"10000", 0, std::nullopt},  // more than four digits, as pasted
             Case{"-1", 0, std::nullopt},
             Case{"12a", 0, std::nullopt},
             Case{" 12", 0, std::nullopt},
         }) {
        EXPECT_EQ(TimingValue(c.text, c.least), c.value) << '"' << c.text << '"';
    }
}

TEST(ConfigDialogValues, KeyFilters) {
    // Decimal fields: digits, Backspace, Enter and a first ".".
    EXPECT_EQ(DecimalKey('7', "0.5"), '7');
    EXPECT_EQ(DecimalKey('\b', "0.5"), '\b');
    EXPECT_EQ(DecimalKey('\r', ""), '\r');
    EXPECT_EQ(DecimalKey('.', "05"), '.');
    EXPECT_EQ(DecimalKey('.', "0.5"), 0);
    EXPECT_EQ(DecimalKey(',', "05"), 0);
    EXPECT_EQ(DecimalKey('a', ""), 0);
    EXPECT_EQ(DecimalKey('-', ""), 0);
    // Timing fields: a digit only while the text it keeps is below four
    // characters.
    EXPECT_EQ(TimingKey('5', "100"), '5');
    EXPECT_EQ(TimingKey('5', "1000"), 0);
    EXPECT_EQ(TimingKey('\b', "1000"), '\b');
    EXPECT_EQ(TimingKey('.', "1000"), '.');
    EXPECT_EQ(TimingKey('\r', "1000"), '\r');
    EXPECT_EQ(TimingKey('x', ""), 0);
}

TEST(ConfigDialogValues, Texts) {
    EXPECT_EQ(FrequencyText(20, 48000 * 0.5 / 2047), "234Hz");
    EXPECT_EQ(FrequencyText(20, 44100 * 0.5 / 2047), "215Hz");
    EXPECT_EQ(FrequencyText(1, 48000 * 0.5 / 2047), "11Hz");
    EXPECT_EQ(FrequencyText(1, 44100 * 0.5 / 2047), "10Hz");
    EXPECT_EQ(GeneralFloatText(1.0), "1");
    EXPECT_EQ(GeneralFloatText(0.191666), "0.191666");
    EXPECT_EQ(GeneralFloatText(200), "200");
    EXPECT_EQ(GeneralFloatText(0.35), "0.35");
    // The regional decimal separator changes neither the texts nor what is read.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(GeneralFloatText(0.35), "0.35");
        EXPECT_EQ(DecimalInRange("0.35", 0.01, 1.0), 0.35);
        std::setlocale(LC_NUMERIC, "C");
    }
}

}  // namespace

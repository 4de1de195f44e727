/*
 * Checks and formats the values of the settings dialog's fields. DecimalKey and TimingKey drop
 * keys as the user types them, while DecimalInRange and TimingValue check the whole text when it
 * is committed. LeastTiming and IsTiming give each timing's range. The last two functions turn a
 * bin or a gain into the text a field shows.
 */
#include "ConfigDialogValues.h"

#include <charconv>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::size_t kTimingDigits = 4;

}  // namespace

std::optional<double> DecimalInRange(const std::string& text, double lo, double hi) {
    int points = 0;
    bool digit = false;
    // This first pass admits only digits and ".", so signs, exponents and spaces never reach
    // from_chars.
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (IsDigit(c)) {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit || points > 1) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A parse that stops before the end of the text is refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // The range is inclusive at both ends: "12.5" with lo 0.1 and hi 200 gives 12.5.
    if (!(value >= lo && value <= hi)) {
        return std::nullopt;
    }
    return value;
}

std::uint32_t LeastTiming(std::uint32_t ConfigBlock::*timing) {
    // Only the fall timer's interval has a minimum of 1; every other timing may be 0.
    return timing == &ConfigBlock::SpecUpdateTime ? 1 : 0;
}

bool IsTiming(std::int64_t value, std::uint32_t ConfigBlock::*timing) {
    return value >= LeastTiming(timing) && value <= kMaxTiming;
}

std::optional<std::uint32_t> TimingValue(const std::string& text, std::uint32_t min) {
    // At most four digits keep the value within 9999, so the loop's sum cannot overflow.
    if (text.empty() || text.size() > kTimingDigits) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value < min) {
        return std::nullopt;
    }
    return value;
}

char DecimalKey(char key, const std::string& text) {
    if (IsDigit(key) || key == '\b' || key == '\r') {
        return key;
    }
    // A second "." is refused because the text already holds one.
    if (key == '.' && text.find('.') == std::string::npos) {
        return key;
    }
    return 0;
}

char TimingKey(char key, const std::string& text) {
    if (key == '\r' || key == '\b' || key == '.') {
        return key;
    }
    // A fifth digit is dropped.
    if (IsDigit(key) && text.size() < kTimingDigits) {
        return key;
    }
    return 0;
}

std::string FrequencyText(std::uint32_t bin, double binWidth) {
    // Example: bin 20 at a width of 10.77 Hz gives 215.4, shown as "215Hz".
    return std::to_string(static_cast<int>(bin * binWidth)) + "Hz";
}

// Not printf: it would follow the regional decimal separator.
std::string GeneralFloatText(double value) {
    char text[64];
    // Fifteen significant digits in general format fit well within 64 characters.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

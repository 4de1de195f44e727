#pragma once
// What the settings dialog's fields accept, and the texts it shows: plain
// rules that need no window.
//
// Every value is checked when it is committed, not only as it is typed: text
// that arrives by pasting passes no key filter. A number is digits with at
// most one "." as its decimal separator, the only one the fields let the
// user type, whatever the user's regional settings.

#include <cstdint>
#include <optional>
#include <string>

#include "ConfigBlock.h"

// A gain or the gain base: digits with at most one ".", some digit among
// them, lo <= value <= hi. Nothing otherwise.
std::optional<double> DecimalInRange(const std::string& text, double lo, double hi);

// The timings' range, in their fields and in the settings file alike: 0 to
// 9999, what four digits hold; the fall timer's interval (SpecUpdateTime),
// which also divides the peak hold, at least 1.
inline constexpr std::uint32_t kMaxTiming = 9999;
std::uint32_t LeastTiming(std::uint32_t ConfigBlock::*timing);
bool IsTiming(std::int64_t value, std::uint32_t ConfigBlock::*timing);

// A timing: one to four digits (0 to 9999), and at least `min`.
std::optional<std::uint32_t> TimingValue(const std::string& text, std::uint32_t min);

// Key filters: the key as typed, or 0 to drop it. Enter ('\r') and
// Backspace ('\b') pass. `text` is what stays of the field's text when the
// key replaces its selection.
// A decimal field takes digits and one ".".
char DecimalKey(char key, const std::string& text);
// A timing field takes digits up to four characters, and "." (which its
// commit then refuses).
char TimingKey(char key, const std::string& text);

// "234Hz": the frequency that bin stands for, truncated.
std::string FrequencyText(std::uint32_t bin, double binWidth);
// Up to 15 significant digits, no trailing zeros, "." as the separator:
// 1.0 reads "1", 0.191666 reads "0.191666".
std::string GeneralFloatText(double value);

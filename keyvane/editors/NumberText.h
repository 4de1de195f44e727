#pragma once
// The number in a text field where the user types a count or a time: plain
// decimal digits only. The empty field stands for the value the field gives
// it; anything else that is not such a number, or is too large for 32 bits,
// is no value at all, so that it can never be taken for one.

#include <cstdint>
#include <optional>
#include <string>

inline std::optional<std::int32_t> FieldNumber(const std::string& text, std::int32_t whenEmpty) {
    if (text.empty()) {
        return whenEmpty;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

/*
 * Copies a text character by character, putting the next number in place of each %d, %i or %u and
 * one % for each %%.
 */
#include "TextFormat.h"

std::string FormatText(const std::string& text, std::initializer_list<long long> numbers) {
    std::string out;
    out.reserve(text.size() + 8 * numbers.size());
    auto next = numbers.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A % as the last character has no kind after it and is copied as it stands.
        if (c != '%' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char kind = text[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
        } else if (kind == 'd' || kind == 'i' || kind == 'u') {
            // A text with more places than numbers keeps the extra places.
            if (next == numbers.end()) {
                out += c;
                continue;
            }
            out += std::to_string(*next++);
            ++i;
        } else {
            // Any other kind keeps its %, and the kind character is copied on the next pass.
            out += c;
        }
    }
    return out;
}

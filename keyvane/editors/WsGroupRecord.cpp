/*
 * Reads and writes the LED-assignment part of a WS2812 group record in the lighting block, and
 * turns list-box text back into LED numbers. ListedLeds gives one group's raw list entries.
 * FreeLeds runs ListedLeds over every group to flag assigned LEDs and return the rest.
 * StoreLedList writes a group's list back, padding with kNoLed and updating the count. Each access
 * goes through block.at, so an offset outside the block throws instead of reading past it.
 */
#include "WsGroupRecord.h"

#include <algorithm>
#include <charconv>

namespace wsgroup {

std::vector<int> ListedLeds(const LightingBlock& block, int g) {
    std::vector<int> leds;
    if (!ValidGroup(g)) {
        return leds;
    }
    // The count byte is clamped to 32, so a stored count of 200 reads only the 32 list entries and
    // never the colour bytes after them.
    const int count = std::min<int>(block.at(At(g, kLedCount)), kMaxLeds);
    for (int i = 0; i < count; ++i) {
        leds.push_back(block.at(At(g, kLedList) + static_cast<std::size_t>(i)));
    }
    return leds;
}

std::vector<int> FreeLeds(const LightingBlock& block, std::array<std::uint8_t, kMaxLeds>& used) {
    used.fill(0);
    for (int g = 0; g < lighting::kWsGroupCount; ++g) {
        for (int led : ListedLeds(block, g)) {
            // This is a break, not a continue: entries after the first out-of-range one are
            // ignored. For example, the list 3, 40, 5 marks only LED 3 as used.
            if (led >= kMaxLeds) {
                break;
            }
            used.at(static_cast<std::size_t>(led)) = 1;
        }
    }
    std::vector<int> free;
    for (int led = 0; led < kMaxLeds; ++led) {
        if (used.at(static_cast<std::size_t>(led)) == 0) {
            free.push_back(led);
        }
    }
    return free;
}

void StoreLedList(LightingBlock& block, int g, const std::vector<int>& numbers) {
    if (!ValidGroup(g)) {
        return;
    }
    const std::size_t list = At(g, kLedList);
    // The whole list is cleared first, so no entries from a longer earlier list remain behind the
    // new ones.
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(list), kMaxLeds, kNoLed);
    int written = 0;
    for (int number : numbers) {
        if (written == kMaxLeds) {
            break;
        }
        if (number < 0 || number >= kMaxLeds) {
            continue;
        }
        block.at(list + static_cast<std::size_t>(written)) = static_cast<std::uint8_t>(number);
        ++written;
    }
    // The count is the number of entries written, not numbers.size(): {1, 99, 2} stores 1 and 2
    // with a count of 2.
    block.at(At(g, kLedCount)) = static_cast<std::uint8_t>(written);
}

int LedNumber(const std::string& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing must succeed and consume the whole text, so "12a" gives 0, the same as text with no
    // number.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

}  // namespace wsgroup

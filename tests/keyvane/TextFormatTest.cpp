// Numbers into language texts that users may have edited.
#include <gtest/gtest.h>

#include "TextFormat.h"

TEST(FormatText, ReplacesOnlyIntegerPlacesAndKeepsEverythingElseAsText) {
    struct Case {
        const char* text;
        std::initializer_list<long long> numbers;
        const char* expected;
    };
    const Case cases[] = {
        {"Picture %d of %u", {3, 100}, "Picture 3 of 100"},
        {"%i%%", {50}, "50%"},
        {"%s%s%n", {1, 2}, "%s%s%n"},      // never read or written as arguments
        {"%d %d %d", {7}, "7 %d %d"},       // more places than numbers
        {"%d", {-4}, "-4"},
        {"100%", {}, "100%"},               // a lone % at the end
        {"%5d %x", {1}, "%5d %x"},          // widths and other kinds are text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.text, c.numbers), c.expected) << c.text;
    }
}

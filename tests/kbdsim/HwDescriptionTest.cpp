// The simulated keyboard's hardware description: a real board's layout in
// the matrix and on the picture, and the variants.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "Frame.h"
#include "HwDescription.h"
#include "RunFolder.h"

namespace kbdsim {
namespace {

// One present key as PresentKeys decodes it from a matrix entry.
struct Key {
    int left, top, width, height, number;
    std::string label;
};

// Walks column by column and then row by row. An entry counts only when bit 0x80 of its byte 1 is
// set. Bytes 2-3 hold left, 4-5 top, 6-7 a packed size, 8 the key number and 9-13 the label. The
// packed size keeps the width in its low 9 bits and the height above them: width 60 and height 60
// pack as 60 + 60 x 512 = 30780.
std::vector<Key> PresentKeys(const HwConfigImage& image) {
    std::vector<Key> keys;
    for (int c = 0; c < image[hw::Columns]; ++c) {
        for (int r = 0; r < image[hw::Rows]; ++r) {
            const std::uint8_t* e = &image[hw::EntryOffset(c, r)];
            if ((e[1] & 0x80) == 0) {
                continue;
            }
            const std::uint16_t size = GetU16(e + 6);
            std::string label;
            // A label ends at its first zero byte or after five characters, whichever comes first.
            for (int i = 0; i < 5 && e[9 + i] != 0; ++i) {
                label += static_cast<char>(e[9 + i]);
            }
            keys.push_back({GetU16(e + 2), GetU16(e + 4), size & 0x1FF, size >> 9, e[8], label});
        }
    }
    return keys;
}

TEST(HwDescriptionTest, FullSizeBoardFillsThePictureWithoutOverlaps) {
    for (bool extra : {true, false}) {
        SCOPED_TRACE(extra ? "108 keys" : "104 keys");
        // The first variant field decides between the 108-key and the 104-key board.
        const HwConfigImage image = BuildHwConfigImage({extra, SwitchLeds::Rgb, true});
        EXPECT_EQ(image[hw::Columns], 22);
        EXPECT_EQ(image[hw::Rows], 6);
        const auto keys = PresentKeys(image);
        ASSERT_EQ(keys.size(), extra ? 108u : 104u);
        std::set<int> numbers;
        int minLeft = 9999, minTop = 9999, maxRight = 0, maxBottom = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Key& k = keys[i];
            SCOPED_TRACE(k.label);
            EXPECT_GE(k.label.size(), 1u);
            for (char ch : k.label) {
                EXPECT_TRUE(ch > 0x20 && ch < 0x7F);
            }
            EXPECT_LT(k.number, 176);
            // A number that is already in the set makes insert return false, so this catches
            // duplicates.
            EXPECT_TRUE(numbers.insert(k.number).second) << "key numbers are unique";
            EXPECT_GE(k.width, 40);
            EXPECT_GE(k.height, 40);
            minLeft = std::min(minLeft, k.left);
            minTop = std::min(minTop, k.top);
            maxRight = std::max(maxRight, k.left + k.width);
            maxBottom = std::max(maxBottom, k.top + k.height);
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                const Key& o = keys[j];
                // Two rectangles are apart when one ends at or before the other starts on either
                // axis, so keys whose edges touch still pass.
                const bool apart = k.left + k.width <= o.left || o.left + o.width <= k.left ||
                                   k.top + k.height <= o.top || o.top + o.height <= k.top;
                EXPECT_TRUE(apart) << k.label << " overlaps " << o.label;
            }
        }
        // The outermost edges must come close to the picture's borders without crossing them,
        // which shows the keys fill the picture.
        EXPECT_LT(minLeft, 30);
        EXPECT_LT(minTop, 40);
        EXPECT_LE(maxRight, 1230);
        EXPECT_GT(maxRight, extra ? 1200 : 1200);
        EXPECT_LE(maxBottom, 383);
        EXPECT_GT(maxBottom, 340);
    }
}

TEST(HwDescriptionTest, SpecialKeysCarryTheirAttributes) {
    const HwConfigImage image = BuildHwConfigImage({});
    std::map<std::string, std::uint8_t> attributes;
    for (const Key& k : PresentKeys(image)) {
        // The attribute byte is found at KeyAttributes plus the key number. The map is keyed by
        // label, so a repeated label would keep only its last key's attribute.
        attributes[k.label] = image[hw::KeyAttributes + static_cast<std::size_t>(k.number)];
    }
    EXPECT_EQ(attributes["Mute"], 0xB0);
    EXPECT_EQ(attributes["VolUp"], 0xB0);
    EXPECT_EQ(attributes["Fn"], 0xB1);
    EXPECT_EQ(attributes["Light"], 0xB2);
    // An ordinary key carries no attribute bits.
    EXPECT_EQ(attributes["Esc"], 0);
    EXPECT_GT(image[hw::ScanEntryCount], 0);
}

TEST(HwDescriptionTest, VariantsSetLedTypeAndBuzzer) {
    struct Case {
        HwVariant variant;
        std::uint8_t ledType, ledDepth, buzzer;
    };
    // Each check masks the image byte down to the bits that field uses, so the other bits of a
    // shared byte don't matter.
    const Case cases[] = {
        {{true, SwitchLeds::Rgb, true}, 0, 0x00, 1},
        {{true, SwitchLeds::SingleColour, true}, 1, 0x00, 1},
        {{true, SwitchLeds::SingleColour8Bit, true}, 1, 0x20, 1},
        {{true, SwitchLeds::None, false}, 2, 0x00, 0},
    };
    for (const Case& c : cases) {
        const HwConfigImage image = BuildHwConfigImage(c.variant);
        EXPECT_EQ(image[hw::SwitchLedType] & 3, c.ledType);
        EXPECT_EQ(image[hw::LedDepth] & 0xF0, c.ledDepth);
        EXPECT_EQ(image[hw::Buzzer] & 1, c.buzzer);
        // SwitchLedsOf reads back the LED kind that BuildHwConfigImage wrote.
        EXPECT_EQ(SwitchLedsOf(image), c.variant.leds);
    }
}

TEST(HwDescriptionTest, PhyCfgFileIsCheckedBeforeItIsTaken) {
    const RunFolder folder("kbdsim-phycfg");
    const auto& dir = folder.Path();
    auto write = [&](const char* name, std::vector<std::uint8_t> bytes) {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    // A valid file is two prefix bytes followed by 2416 bytes of description; here description
    // byte i holds i mod 256.
    std::vector<std::uint8_t> good = {0x04, 0x86};
    for (int i = 0; i < 2416; ++i) {
        good.push_back(static_cast<std::uint8_t>(i));
    }
    std::vector<std::uint8_t> swapped = good;
    std::swap(swapped[0], swapped[1]);
    std::vector<std::uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0xEE);

    HwConfigImage image{};
    std::string error;
    EXPECT_TRUE(LoadPhyCfg(write("good.PhyCfg", good), image, error));
    // image[100] == 100 matches file byte 102, which shows the two prefix bytes are not copied
    // into the image.
    EXPECT_EQ(image[100], 100);
    // A file with trailing bytes is still taken.
    EXPECT_TRUE(LoadPhyCfg(write("longer.PhyCfg", longer), image, error));
    // Filling the image with 0xAA makes any write by a refused file visible.
    image.fill(0xAA);
    EXPECT_FALSE(LoadPhyCfg(write("swapped.PhyCfg", swapped), image, error));
    EXPECT_FALSE(LoadPhyCfg(write("short.PhyCfg", shortFile), image, error));
    EXPECT_FALSE(LoadPhyCfg((dir / "missing.PhyCfg").string(), image, error));
    // At least the last refusal, the missing file, sets an error text.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image[100], 0xAA) << "a refused file leaves the description as it was";
}

}  // namespace
}  // namespace kbdsim

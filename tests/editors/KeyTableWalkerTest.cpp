// The walk over the hardware description's key table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "HwDescription.h"
#include "KeyTableWalker.h"

namespace {

using Image = std::array<std::uint8_t, kHwConfigSize>;

// Writes one 14-byte key table entry; a column holds six such rows, hence the 84-byte stride. Byte
// 1 carries the presence flag in bit 7 over the second LED byte, the position is little-endian,
// and byte 8 is the key number.
void PutEntry(Image& image, int column, int row, int key, int left, int top, int width, int height,
              bool present = true) {
    std::uint8_t* e = image.data() + kKeyTableOffset + 84 * column + 14 * row;
    e[0] = 0x21;
    e[1] = static_cast<std::uint8_t>((present ? 0x80 : 0) | 0x05);
    e[2] = static_cast<std::uint8_t>(left);
    e[3] = static_cast<std::uint8_t>(left >> 8);
    e[4] = static_cast<std::uint8_t>(top);
    e[5] = static_cast<std::uint8_t>(top >> 8);
    // Width fills the low 9 bits and height the upper 7, so 300 × 127 packs to 0xFF2C, stored as
    // 0x2C then 0xFF.
    const int size = (width & 0x1FF) | (height << 9);
    e[6] = static_cast<std::uint8_t>(size);
    e[7] = static_cast<std::uint8_t>(size >> 8);
    e[8] = static_cast<std::uint8_t>(key);
}

// With a 3 × 2 matrix only (0,0), (0,1) and (2,0) qualify: (1,0) lacks the flag, keys 176 and 200
// lie past the per-key areas and column 3 lies past the matrix, and the cells come out column by
// column, not in the order written.
TEST(KeyTableWalker, PresentKeysColumnByColumnAtTheScale) {
    Image image{};
    image[kMatrixColumnsOffset] = 3;
    image[kMatrixRowsOffset] = 2;
    PutEntry(image, 2, 0, 30, 400, 50, 60, 45);
    PutEntry(image, 0, 1, 10, 101, 60, 300, 127);  // widest and tallest the fields hold
    PutEntry(image, 0, 0, 175, 8, 9, 40, 40);
    PutEntry(image, 1, 0, 11, 1, 1, 40, 40, false);  // absent, its other bytes set
    PutEntry(image, 1, 1, 176, 1, 1, 40, 40);        // outside every per-key area
    PutEntry(image, 2, 1, 200, 1, 1, 40, 40);
    PutEntry(image, 3, 0, 12, 1, 1, 40, 40);  // outside the stated matrix

    const std::vector<KeyCell> cells = KeyTableCells(image, 1.25f);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].KeyNumber, 175);
    EXPECT_EQ(cells[1].KeyNumber, 10);
    EXPECT_EQ(cells[2].KeyNumber, 30);
    const KeyCell& k = cells[1];
    EXPECT_EQ(k.Column, 0);
    EXPECT_EQ(k.Row, 1);
    EXPECT_EQ(k.LedFirst, 0x21);
    // The presence bit is stripped from byte 1, leaving 0x05.
    EXPECT_EQ(k.LedSecond, 0x05);
    EXPECT_EQ(k.Left, 126);  // 101 x 1.25 truncated
    EXPECT_EQ(k.Top, 75);
    EXPECT_EQ(k.Width, 375);
    EXPECT_EQ(k.Height, 158);  // 127 x 1.25

    const std::vector<KeyCell> unscaled = KeyTableCells(image, 1.0f);
    EXPECT_EQ(unscaled[1].Left, 101);
    EXPECT_EQ(unscaled[1].Width, 300);
    EXPECT_EQ(unscaled[1].Height, 127);
}

TEST(KeyTableWalker, HoldsTheMatrixToTheTable) {
    Image image{};
    for (int c = 0; c < kKeyTableColumns; ++c) {
        for (int r = 0; r < kKeyTableRows; ++r) {
            PutEntry(image, c, r, c * kKeyTableRows + r, 56 * c, 60 * r, 54, 54);
        }
    }
    // Stated sizes past the 22 × 6 table are held to it, so 23 × 7 still gives 132 cells and one
    // column with 255 rows gives that column's 6; zero columns give none.
    for (const auto& [columns, rows, expected] :
         {std::tuple{255, 255, 132}, std::tuple{22, 6, 132}, std::tuple{23, 7, 132},
          std::tuple{1, 255, 6}, std::tuple{0, 6, 0}}) {
        image[kMatrixColumnsOffset] = static_cast<std::uint8_t>(columns);
        image[kMatrixRowsOffset] = static_cast<std::uint8_t>(rows);
        EXPECT_EQ(KeyTableCells(image, 1.5f).size(), static_cast<std::size_t>(expected))
            << columns << " x " << rows;
    }
}

TEST(KeyTableWalker, TheSimulatedBoards) {
    // The simulator's image is copied into the fixed-size array the walker takes; its extra keys
    // add four cells.
    for (const auto& [extraKeys, keys] : {std::pair{true, 108u}, std::pair{false, 104u}}) {
        const kbdsim::HwConfigImage sim = kbdsim::BuildHwConfigImage({.extraKeys = extraKeys});
        Image image;
        std::memcpy(image.data(), sim.data(), image.size());
        EXPECT_EQ(KeyTableCells(image, 1.0f).size(), keys);
    }
}

}  // namespace

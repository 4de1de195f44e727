/*
 * Turns the hardware description's key table into a list of present keys with scaled positions:
 * KeyTableSize clamps the claimed matrix, then KeyTableCells walks it column by column and decodes
 * each entry.
 */
#include "KeyTableWalker.h"

#include <algorithm>

// The full 22 x 6 table must fit the image, so the subspan for any cell stays in bounds.
static_assert(kKeyTableOffset + kKeyTableCells * kKeyTableEntrySize <= kHwConfigSize);

namespace {

int Scaled(int value, float scale) {
    return static_cast<int>(static_cast<float>(value) * scale);
}

}  // namespace

KeyMatrixSize KeyTableSize(std::span<const std::uint8_t, kHwConfigSize> Image) {
    return {std::min<int>(Image[kMatrixColumnsOffset], kKeyTableColumns),
            std::min<int>(Image[kMatrixRowsOffset], kKeyTableRows)};
}

std::vector<KeyCell> KeyTableCells(std::span<const std::uint8_t, kHwConfigSize> Image,
                                   float Scale) {
    const auto [columns, rows] = KeyTableSize(Image);
    std::vector<KeyCell> cells;
    cells.reserve(static_cast<std::size_t>(columns * rows));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const std::size_t at = static_cast<std::size_t>(
                kKeyTableOffset + (c * kKeyTableRows + r) * kKeyTableEntrySize);
            const std::span<const std::uint8_t, kKeyTableEntrySize> entry =
                Image.subspan(at).first<kKeyTableEntrySize>();
            if ((entry[1] & 0x80) == 0 || entry[8] >= kKeyCount) {
                continue;
            }
            // Bytes 6-7 form a little-endian word whose low 9 bits are the width, and byte 7
            // shifted right once is the height, e.g. bytes 0x28, 0x48 give 40 by 36 before
            // scaling.
            const int size = entry[6] | (entry[7] << 8);
            KeyCell cell;
            cell.Column = c;
            cell.Row = r;
            cell.KeyNumber = entry[8];
            cell.LedFirst = entry[0];
            cell.LedSecond = static_cast<std::uint8_t>(entry[1] & 0x7F);
            for (std::size_t i = 9; i < 14 && entry[i] != 0; ++i) {
                cell.Label += static_cast<char>(entry[i]);
            }
            cell.Left = Scaled(entry[2] | (entry[3] << 8), Scale);
            cell.Top = Scaled(entry[4] | (entry[5] << 8), Scale);
            cell.Width = Scaled(size & 0x1FF, Scale);
            cell.Height = Scaled(entry[7] >> 1, Scale);
            cells.push_back(cell);
        }
    }
    return cells;
}

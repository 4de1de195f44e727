#pragma once
// The one walk over the hardware description's key table that every key
// picture makes (function layers, trigger keys, the LED picker, the custom
// pictures). It keeps each picture inside what the description and the
// per-key areas can hold: the matrix size is held to the table's 22 columns
// and 6 rows whatever the description claims, entries without their present
// bit are skipped, and so are key numbers of 176 and above, which no per-key
// area has room for. Pictures that hide special keys apply their filter
// (TMainForm::IsHiddenKey, IsHiddenTriggerKey) on top.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "HwConfigLayout.h"

constexpr int kKeyTableColumns = 22;
constexpr int kKeyTableRows = 6;
constexpr int kKeyTableCells = kKeyTableColumns * kKeyTableRows;  // 132

// One present key of the table.
struct KeyCell {
    int Column = 0;
    int Row = 0;
    int KeyNumber = 0;           // 0..175: the index of every per-key table, the key image's Tag
    std::uint8_t LedFirst = 0;   // the key's switch LED (byte 0 of the entry)
    std::uint8_t LedSecond = 0;  // bits 0-6 of byte 1
    std::string Label;           // up to five ASCII characters, ending at a NUL
    // Where the key sits on the picture at the given scale: each designed
    // value (pixels at 96 dpi) times the scale, truncated.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The matrix the description claims, held to the table's 22 x 6.
struct KeyMatrixSize {
    int Columns = 0;
    int Rows = 0;
};
KeyMatrixSize KeyTableSize(std::span<const std::uint8_t, kHwConfigSize> Image);

// The present keys, column by column and rows inside, as the pictures place
// them. At most kKeyTableCells.
std::vector<KeyCell> KeyTableCells(std::span<const std::uint8_t, kHwConfigSize> Image, float Scale);

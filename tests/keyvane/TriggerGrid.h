#pragma once
// Clicks and looks into the trigger-layer tab's grids, as the window tests
// of that tab use them.

#include <array>
#include <cstring>
#include <string>

#include "MainForm.h"
#include "vcl/ScriptedModal.h"

// The top-left pixel of a cell's inside: column and row are the grid's.
inline TPoint CellOrigin(MyListView& grid, int column, int row) {
    TPoint at{1, 1};
    for (int c = 0; c < column; ++c) {
        at.X += grid.ColWidth(c);
    }
    for (int r = 0; r < row; ++r) {
        at.Y += grid.RowHeight(r);
    }
    return at;
}

// A click in the middle of a cell, through the grid's image.
inline void ClickCell(MyListView& grid, int column, int row, TMouseButton button = mbLeft) {
    const TPoint at = CellOrigin(grid, column, row);
    ClickAt(*grid.GridImage(), at.X + grid.ColWidth(column) / 2 - 1,
            at.Y + grid.RowHeight(row) / 2 - 1, button);
}

// The fill colour of a cell.
inline TColor CellFill(MyListView& grid, int column, int row) {
    const TPoint at = CellOrigin(grid, column, row);
    return grid.GridImage()->Canvas()->Pixel(at.X, at.Y);
}

// Bytes of every record, each different, enable bits mixed; another seed
// gives another layer.
inline TriggerLayerBytes TriggerPattern(int seed = 0) {
    TriggerLayerBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11 + static_cast<std::size_t>(seed) * 101);
    }
    return bytes;
}

// The layer the tab's tests edit: not the first, so that an edit or a
// transfer that reaches layer 0 instead shows.
inline constexpr int kEditedTriggerLayer = 5;

// Every layer with bytes of its own: the edited one `edited`, layer l
// TriggerPattern(l + 1).
inline std::array<TriggerLayerBytes, kTriggerLayerCount> EveryTriggerLayer(
    const TriggerLayerBytes& edited) {
    std::array<TriggerLayerBytes, kTriggerLayerCount> layers{};
    for (int l = 0; l < kTriggerLayerCount; ++l) {
        layers[static_cast<std::size_t>(l)] = TriggerPattern(l + 1);
    }
    layers[kEditedTriggerLayer] = edited;
    return layers;
}

// What a function cell shows for four bytes.
inline std::string Description(TMainForm& form, const std::uint8_t* bytes) {
    KeyFunction function;
    std::memcpy(&function, bytes, sizeof function);
    std::string text;
    form.KeyFunctionDescription(&function, 1, text);
    return text;
}

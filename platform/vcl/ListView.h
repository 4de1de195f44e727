#pragma once
// A list in report view: rows under a header of columns, each row a caption
// (column 0) and sub-items (columns 1 and on). The user selects rows and
// reads them; rows are selected whole. No text is edited in the list itself
// (a program that edits a cell places its own editor over CellRect).
//
// Positions are in the list's client pixels, the header included, as the
// mouse handlers get them. A press of any button selects as a click does
// before OnMouseDown runs: a right press on a row that is not selected
// selects that row alone, one on a selected row keeps the selection. A
// double click runs OnDblClick after its press has selected.

#include <string>

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

class TListView : public TWinControl {
public:
    explicit TListView(TWinControl* parent);

    // ------------------------------------------------ columns
    // Width in pixels.
    void AddColumn(const std::string& caption, int width);
    int ColumnCount() const;
    std::string ColumnCaption(int column) const;
    void SetColumnCaption(int column, const std::string& caption);
    // As shown now: the user may drag a column wider or narrower.
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // Where the texts of a column and its caption sit; left until set.
    void SetColumnAlignment(int column, TAlignment alignment);

    // ------------------------------------------------ rows
    // Adds a row with its caption and empty sub-items; returns its index.
    int AddItem(const std::string& caption);
    int ItemCount() const;
    void Clear();
    // Column 0 is the row's caption, column c > 0 its sub-item c - 1. Cells
    // outside the list read empty and are not written.
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);

    // ------------------------------------------------ look and selection
    void SetGridLines(bool on);
    // On: Shift and Ctrl with a click select several rows.
    void SetMultiSelect(bool on);
    // The first selected row; -1 when none is.
    int ItemIndex() const;
    // Selects that row alone (-1: none).
    void SetItemIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;

    // ------------------------------------------------ positions
    // The row and the column at a point; -1 where there is none (the header,
    // the space below the last row or right of the last column).
    int RowAt(int x, int y) const;
    int ColumnAt(int x) const;
    // How far the rows are scrolled sideways, in pixels.
    int HorzScrollPos() const;
    void SetHorzScrollPos(int position);
    // Scrolls the rows up or down until the row is in view.
    void MakeVisible(int row);
    // The cell's rectangle; empty for a cell outside the list.
    TRect CellRect(int row, int column) const;

private:
    class Model;
    Model* model_;  // a child of the widget, gone with it
};

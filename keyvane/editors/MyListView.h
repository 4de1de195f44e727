#pragma once
// Keyvane's own grid: a borderless scroll box holding one image on which the
// grid paints all of its cells. Columns and rows have their own pixel sizes
// (scaled with the screen), every cell its own text, alignment and colour
// set; a left click selects a cell, every click is reported with its cell,
// and the wheel scrolls the image up and down.
//
// Set-up order: counts, sizes, font, colours, callback, BuildGrid once, then
// SetCell for as long as the grid lives. Counts cannot change once the grid
// is built, since its tables are made for them.
//
// The image and the scroll box belong to the owner given to the constructor;
// delete the grid before its owner goes.

#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ScrollBox.h"

class TMainForm;

enum { CELL_HEADER = 0, CELL_NORMAL = 1, CELL_SELECTED = 2 };
enum { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

// Sender is the grid's image; X and Y are pixels of the image.
using TCellClickEvent = void (*)(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y, int Column, int Row);

class MyListView {
public:
    // Main: the window whose key picture (Panel10) takes the keyboard focus
    // when the mouse leaves the grid; may be null.
    MyListView(TComponent* owner, TWinControl* parent, TMainForm* main, int left, int top,
               int width, int height, float scale);
    ~MyListView();
    MyListView(const MyListView&) = delete;
    MyListView& operator=(const MyListView&) = delete;

    // False (nothing changes) once the grid is built, or for a negative count.
    bool SetColCount(int Count);
    bool SetRowCount(int Count);
    // Index -1: every column (row); an index outside the table changes nothing.
    void SetColWidth(int Index, int Width);
    void SetRowHeight(int Index, int Height);
    void SetFontSize(int Size);
    void SetHeaderBrush(TColor Color) { HeaderBrush = Color; }
    void SetHeaderFontColor(TColor Color) { HeaderFontColor = Color; }
    void SetHeaderPen(TColor Color) { HeaderPen = Color; }
    void SetNormalBrush(TColor Color) { NormalBrush = Color; }
    void SetNormalFontColor(TColor Color) { NormalFontColor = Color; }
    void SetNormalPen(TColor Color) { NormalPen = Color; }
    void SetSelectedBrush(TColor Color) { SelectedBrush = Color; }
    void SetSelectedFontColor(TColor Color) { SelectedFontColor = Color; }
    void SetSelectedPen(TColor Color) { SelectedPen = Color; }
    void SetCellClick(TCellClickEvent Callback) { CellClick = Callback; }
    // Makes the image and the cell tables; false when already built.
    bool BuildGrid();
    // Paints one cell and keeps its text and alignment; a cell outside the
    // grid, or any cell before BuildGrid, changes nothing.
    void SetCell(int Column, int Row, int State, int Alignment, const std::string& Text);
    // The cell under a pixel of the image; false beyond the last column or row.
    bool HitTest(int X, int Y, int* Column, int* Row) const;

    void OnImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OnImageMouseEnter(TObject* Sender);
    void OnImageMouseLeave(TObject* Sender);
    void OnBoxMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                         bool& Handled);

    int ColCount() const { return Columns; }
    int RowCount() const { return Rows; }
    int ColWidth(int Index) const;
    int RowHeight(int Index) const;
    int GridWidth() const { return TotalWidth; }
    int GridHeight() const { return TotalHeight; }
    TImage* GridImage() const { return Image; }
    TScrollBox* ScrollBox() const { return Box; }
    // Empty outside the grid.
    std::string CellText(int Column, int Row) const;
    int CellAlignment(int Column, int Row) const;

private:
    bool InGrid(int Column, int Row) const;
    void Deselect();

    float Scale = 0;
    int Rows = 0;
    int Columns = 0;
    std::vector<int> ColumnWidths;
    std::vector<int> RowHeights;
    TImage* Image = nullptr;
    int TotalWidth = 0;
    int TotalHeight = 0;
    TScrollBox* Box = nullptr;
    int FontSize = 8;
    TColor HeaderBrush = clWhite;
    TColor HeaderFontColor = clBlack;
    TColor HeaderPen = clBlack;
    std::vector<std::vector<std::string>> RowTexts;  // [row][column]
    TColor NormalBrush = clWhite;
    TColor NormalFontColor = clBlack;
    TColor NormalPen = clBlack;
    TColor SelectedBrush = clWhite;
    TColor SelectedFontColor = clBlack;
    TColor SelectedPen = clBlack;
    std::vector<std::vector<int>> Alignments;  // [row][column]
    int SelectedColumn = 0;
    int SelectedRow = 0;
    int SelectedAlignment = 0;
    TCellClickEvent CellClick = nullptr;
    bool NothingSelected = true;
    TMainForm* Main = nullptr;
};

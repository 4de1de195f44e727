#include "MyListView.h"

#include <numeric>

#include "MainForm.h"

MyListView::MyListView(TComponent* owner, TWinControl* parent, TMainForm* main, int left, int top,
                       int width, int height, float scale)
    : Scale(scale), Main(main) {
    Box = new TScrollBox(owner, parent);
    Box->SetBounds(left, top, width, height);
    Box->OnMouseWheel = Bind(this, &MyListView::OnBoxMouseWheel);
}

MyListView::~MyListView() {
    delete Image;
    delete Box;
}

bool MyListView::SetColCount(int Count) {
    if (Image != nullptr || Count < 0) {
        return false;
    }
    Columns = Count;
    ColumnWidths.assign(static_cast<std::size_t>(Count), 0);
    return true;
}

bool MyListView::SetRowCount(int Count) {
    if (Image != nullptr || Count < 0) {
        return false;
    }
    Rows = Count;
    RowHeights.assign(static_cast<std::size_t>(Count), 0);
    return true;
}

namespace {

// Index -1 sets every size; the image is made for the sizes, so they are
// kept once it exists.
void SetSize(std::vector<int>& sizes, int Index, int Size, float Scale, bool Built) {
    if (Built) {
        return;
    }
    const int scaled = static_cast<int>(static_cast<float>(Size) * Scale);
    if (Index == -1) {
        sizes.assign(sizes.size(), scaled);
    } else if (Index >= 0 && static_cast<std::size_t>(Index) < sizes.size()) {
        sizes[static_cast<std::size_t>(Index)] = scaled;
    }
}

// The first cell whose far edge is at or beyond Position; -1 beyond the last.
int CellAt(const std::vector<int>& sizes, int Position) {
    int edge = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        edge += sizes[i];
        if (edge >= Position) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SizeAt(const std::vector<int>& sizes, int Index) {
    return Index >= 0 && static_cast<std::size_t>(Index) < sizes.size()
               ? sizes[static_cast<std::size_t>(Index)]
               : 0;
}

}  // namespace

void MyListView::SetColWidth(int Index, int Width) {
    SetSize(ColumnWidths, Index, Width, Scale, Image != nullptr);
}

void MyListView::SetRowHeight(int Index, int Height) {
    SetSize(RowHeights, Index, Height, Scale, Image != nullptr);
}

int MyListView::ColWidth(int Index) const {
    return SizeAt(ColumnWidths, Index);
}

int MyListView::RowHeight(int Index) const {
    return SizeAt(RowHeights, Index);
}

void MyListView::SetFontSize(int Size) {
    FontSize = Size;
    if (Image != nullptr) {
        Image->Canvas()->Font().SetSize(Size);
    }
}

bool MyListView::BuildGrid() {
    if (Image != nullptr) {
        return false;
    }
    TotalWidth = std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0);
    TotalHeight = std::accumulate(RowHeights.begin(), RowHeights.end(), 0);
    Image = new TImage(Box);
    Image->SetBounds(0, 0, TotalWidth, TotalHeight);
    // The background is made in the normal fill, then framed: large grids
    // are filled once rather than twice.
    Image->Picture().Bitmap().SetSize(TotalWidth, TotalHeight, NormalBrush);
    TCanvas* canvas = Image->Canvas();
    canvas->Font().SetSize(FontSize);
    canvas->Font().SetStyle(fsBold);
    Image->OnMouseEnter = Bind(this, &MyListView::OnImageMouseEnter);
    Image->OnMouseLeave = Bind(this, &MyListView::OnImageMouseLeave);
    Image->OnMouseDown = Bind(this, &MyListView::OnImageMouseDown);
    canvas->Brush().Style = bsClear;
    canvas->Pen().Color = NormalPen;
    canvas->Rectangle(0, 0, TotalWidth, TotalHeight);
    canvas->Brush().Style = bsSolid;
    const auto columns = static_cast<std::size_t>(Columns);
    RowTexts.assign(static_cast<std::size_t>(Rows), std::vector<std::string>(columns));
    Alignments.assign(static_cast<std::size_t>(Rows), std::vector<int>(columns, ALIGN_LEFT));
    return true;
}

bool MyListView::InGrid(int Column, int Row) const {
    return Column >= 0 && Row >= 0 && static_cast<std::size_t>(Row) < RowTexts.size() &&
           Column < Columns;
}

void MyListView::SetCell(int Column, int Row, int State, int Alignment, const std::string& Text) {
    if (!InGrid(Column, Row)) {
        return;
    }
    TCanvas* canvas = Image->Canvas();
    // Another state keeps the colours used last.
    switch (State) {
        case CELL_HEADER:
            canvas->Brush().Color = HeaderBrush;
            canvas->Pen().Color = HeaderPen;
            canvas->Font().SetColor(HeaderFontColor);
            break;
        case CELL_NORMAL:
            canvas->Brush().Color = NormalBrush;
            canvas->Pen().Color = NormalPen;
            canvas->Font().SetColor(NormalFontColor);
            break;
        case CELL_SELECTED:
            canvas->Brush().Color = SelectedBrush;
            canvas->Pen().Color = SelectedPen;
            canvas->Font().SetColor(SelectedFontColor);
            break;
        default:
            break;
    }
    const int x = std::accumulate(ColumnWidths.begin(), ColumnWidths.begin() + Column, 0);
    const int y = std::accumulate(RowHeights.begin(), RowHeights.begin() + Row, 0);
    const int w = ColumnWidths[static_cast<std::size_t>(Column)];
    const int h = RowHeights[static_cast<std::size_t>(Row)];
    canvas->Rectangle(x, y, x + w, y + h);
    Alignments[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)] = Alignment;
    const int tw = canvas->TextWidth(Text);
    const int th = canvas->TextHeight(Text);
    int left = x + 3;
    int top = y + h / 2 - th / 2;
    switch (Alignment) {
        case ALIGN_LEFT:
            break;
        case ALIGN_CENTER:
            left = x + w / 2 - tw / 2;
            break;
        case ALIGN_RIGHT:
            left = x + w - tw - 3;
            break;
        default:
            top = y + 3;
            break;
    }
    RowTexts[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)] = Text;
    canvas->TextOut(left, top, Text);
}

bool MyListView::HitTest(int X, int Y, int* Column, int* Row) const {
    const int column = CellAt(ColumnWidths, X);
    const int row = CellAt(RowHeights, Y);
    if (column < 0 || row < 0) {
        return false;
    }
    *Column = column;
    *Row = row;
    return true;
}

std::string MyListView::CellText(int Column, int Row) const {
    return InGrid(Column, Row)
               ? RowTexts[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)]
               : std::string();
}

int MyListView::CellAlignment(int Column, int Row) const {
    return InGrid(Column, Row)
               ? Alignments[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)]
               : ALIGN_LEFT;
}

// The selected cell goes back to the normal colours; the grid no longer has
// one.
void MyListView::Deselect() {
    if (!NothingSelected) {
        SetCell(SelectedColumn, SelectedRow, CELL_NORMAL, SelectedAlignment,
                CellText(SelectedColumn, SelectedRow));
    }
    NothingSelected = true;
}

void MyListView::OnImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                  int Y) {
    int column = 0;
    int row = 0;
    if (!HitTest(X, Y, &column, &row) || !InGrid(column, row)) {
        return;
    }
    if (Button == mbLeft) {
        // The header row and column select nothing.
        if (row == 0 || column == 0) {
            Deselect();
            return;
        }
        Deselect();
        NothingSelected = false;
        const int alignment = CellAlignment(column, row);
        SetCell(column, row, CELL_SELECTED, alignment, CellText(column, row));
        SelectedColumn = column;
        SelectedRow = row;
        SelectedAlignment = alignment;
    }
    if (CellClick != nullptr) {
        CellClick(Sender, Button, Shift, X, Y, column, row);
    }
}

void MyListView::OnImageMouseEnter(TObject*) {
    // The wheel reaches the box that has the focus.
    Box->SetFocus();
}

void MyListView::OnImageMouseLeave(TObject*) {
    if (Main != nullptr && Main->Panel10 != nullptr) {
        Main->Panel10->SetFocus();
    }
}

// Only up and down, and only while the image is taller than its box: its top
// stays between (box height - image height) and 0, so no gap opens above or
// below it. A grid wider than its box but not taller never moves.
void MyListView::OnBoxMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool&) {
    if (Image == nullptr || TotalHeight <= Box->Height()) {
        return;
    }
    const float step = 35.0f * Scale;
    const int lowest = Box->Height() - TotalHeight;
    const float top = static_cast<float>(Image->Top());
    if (WheelDelta < 0) {
        const float next = top - step;
        Image->SetTop(next > static_cast<float>(lowest) ? static_cast<int>(next) : lowest);
    } else {
        const float next = top + step;
        Image->SetTop(next < 0 ? static_cast<int>(next) : 0);
    }
}

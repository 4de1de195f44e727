// The report-view list: cells, positions with the rows scrolled sideways,
// and what the mouse selects before the handlers run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Screen.h"
#include "vcl/Edit.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/Mouse.h"
#include "vcl/ScriptedModal.h"

namespace {

// Fixture: a 240 x 360 report list at 10,10. Its three columns are 50, 120 and 120 wide, 290 in
// all, which is wider than the list, so it can scroll sideways. It holds 40 rows whose first cell
// is the row number, and the last of these start out of view.
class ListViews : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetClientSize(400, 400);
        list_ = new TListView(form_.get());
        list_->SetBounds(10, 10, 240, 360);
        list_->SetGridLines(true);
        // Multi-select is what lets the Ctrl clicks below build up a selection of several rows.
        list_->SetMultiSelect(true);
        list_->AddColumn("Id", 50);
        list_->AddColumn("A", 120);
        list_->AddColumn("B", 120);
        for (int row = 0; row < 40; ++row) {
            list_->AddItem(std::to_string(row));
        }
        form_->Show();
        // Lets the shown form lay itself out before any test reads cell rectangles or positions.
        QApplication::processEvents();
    }
    void TearDown() override {
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }
    // The middle of a cell, in the list's pixels.
    TPoint Middle(int row, int column) const {
        const TRect r = list_->CellRect(row, column);
        // Integer midpoint of the cell. A column from x 50 to 170 gives 110.
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    std::vector<int> SelectedRows() const {
        // Asks each row in turn, so the result is in ascending order, which the vector comparisons
        // rely on.
        std::vector<int> rows;
        for (int row = 0; row < list_->ItemCount(); ++row) {
            if (list_->Selected(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    std::unique_ptr<TForm> form_;
    TListView* list_ = nullptr;
};

}  // namespace

TEST_F(ListViews, CellsHoldCaptionsAndSubItemsAndIgnoreWhatLiesOutside) {
    EXPECT_EQ(list_->ColumnCount(), 3);
    EXPECT_EQ(list_->ColumnCaption(1), "A");
    EXPECT_EQ(list_->ColumnWidth(0), 50);
    list_->SetColumnCaption(2, "Bee");
    EXPECT_EQ(list_->ColumnCaption(2), "Bee");

    EXPECT_EQ(list_->ItemCount(), 40);
    EXPECT_EQ(list_->Cell(7, 0), "7");
    // A sub-item that was never set reads as an empty string.
    EXPECT_EQ(list_->Cell(7, 2), "");
    list_->SetCell(7, 2, "Key A");
    // Column 0 is the item's caption, and it can be set like any sub-item.
    list_->SetCell(7, 0, "seven");
    EXPECT_EQ(list_->Cell(7, 2), "Key A");
    EXPECT_EQ(list_->Cell(7, 0), "seven");
    // Each pair lies just past one edge: rows -1 and 40 of 40, columns 3 and -1 of three. Writing
    // there does nothing, reading gives "", and the rectangle is empty.
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{-1, 0}, {40, 0}, {0, 3}, {0, -1}}) {
        list_->SetCell(row, column, "x");
        EXPECT_EQ(list_->Cell(row, column), "") << row << "," << column;
        EXPECT_EQ(list_->CellRect(row, column).Width(), 0);
    }
    list_->Clear();
    EXPECT_EQ(list_->ItemCount(), 0);
}

TEST_F(ListViews, PositionsFindRowsAndColumnsAlsoWhenScrolledSideways) {
    const TRect cell = list_->CellRect(3, 1);
    EXPECT_EQ(cell.Width(), 120);
    const TPoint p = Middle(3, 1);
    EXPECT_EQ(list_->RowAt(p.X, p.Y), 3);
    EXPECT_EQ(list_->ColumnAt(p.X), 1);
    // The header is no row; right of the last column is no column.
    EXPECT_EQ(list_->RowAt(p.X, 2), -1);
    // Column 2's middle is 60 pixels from its right end, so 200 past it is beyond every column.
    EXPECT_EQ(list_->ColumnAt(Middle(0, 2).X + 200), -1);

    // Scrolling 60 pixels moves every column 60 pixels left in the list's pixels.
    list_->SetHorzScrollPos(60);
    ASSERT_EQ(list_->HorzScrollPos(), 60);
    // The same point now lies over the next column, and the cell rectangle
    // has moved with the rows.
    EXPECT_EQ(list_->ColumnAt(p.X), 2);
    EXPECT_EQ(list_->CellRect(3, 1).Left, cell.Left - 60);
    const TPoint moved = Middle(3, 2);
    EXPECT_EQ(list_->ColumnAt(moved.X), 2);
    EXPECT_EQ(list_->RowAt(moved.X, moved.Y), 3);

    // The last row lies below the rows in view until it is brought into view.
    EXPECT_EQ(list_->RowAt(Middle(39, 0).X, Middle(39, 0).Y), -1);
    list_->MakeVisible(39);
    EXPECT_EQ(list_->RowAt(Middle(39, 0).X, Middle(39, 0).Y), 39);
}

TEST_F(ListViews, ClicksSelectWithShiftAndCtrlBeforeTheHandlerRuns) {
    std::vector<std::vector<int>> seenByHandler;
    std::vector<TPoint> pressedAt;
    // The handler records the selection as it stands when the press arrives, which shows the press
    // was applied before the handler ran.
    list_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        seenByHandler.push_back(SelectedRows());
        pressedAt.push_back(TPoint{x, y});
    };
    ClickAt(*list_, Middle(3, 1).X, Middle(3, 1).Y);
    // ssCtrl adds each row to the selection without dropping earlier ones.
    ClickAt(*list_, Middle(4, 0).X, Middle(4, 0).Y, mbLeft, ssCtrl);
    ClickAt(*list_, Middle(10, 1).X, Middle(10, 1).Y, mbLeft, ssCtrl);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4, 10}));
    EXPECT_EQ(list_->SelCount(), 3);
    // ItemIndex stays on the first row clicked (3), not on the last one added with Ctrl.
    EXPECT_EQ(list_->ItemIndex(), 3);
    // A right press on a selected row keeps the selection.
    ClickAt(*list_, Middle(10, 0).X, Middle(10, 0).Y, mbRight);
    EXPECT_EQ(seenByHandler.back(), (std::vector<int>{3, 4, 10}));
    // A right press on another row selects that row alone, before the
    // handler sees it, which gets the point in the list's pixels.
    ClickAt(*list_, Middle(7, 1).X, Middle(7, 1).Y, mbRight);
    EXPECT_EQ(seenByHandler.back(), (std::vector<int>{7}));
    // The handler's point is in list pixels, so RowAt and ColumnAt map it back to row 7, column 1.
    EXPECT_EQ(list_->RowAt(pressedAt.back().X, pressedAt.back().Y), 7);
    EXPECT_EQ(list_->ColumnAt(pressedAt.back().X), 1);

    // SetItemIndex replaces the whole selection with that one row.
    list_->SetItemIndex(12);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{12}));
    list_->SetSelected(2, true);
    list_->SetSelected(12, false);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    list_->SetItemIndex(-1);
    EXPECT_EQ(list_->ItemIndex(), -1);
}

TEST_F(ListViews, DoubleClickRunsAfterSelectingWithTheCursorOverTheRow) {
    int row = -2;
    int column = -2;
    list_->OnDblClick = [&](TObject*) {
        // The handler gets no position, so it reads the cursor in screen coordinates and converts
        // it to the list's.
        const TPoint p = list_->ScreenToClient(CursorPos());
        // The row is reported only if it is already selected, so 5 shows the selection came before
        // the handler. Starting at -2 tells an uncalled handler apart from -1.
        row = list_->Selected(list_->RowAt(p.X, p.Y)) ? list_->RowAt(p.X, p.Y) : -1;
        column = list_->ColumnAt(p.X);
    };
    DoubleClickAt(*list_, Middle(5, 1).X, Middle(5, 1).Y);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(list_->ItemIndex(), 5);
}

TEST_F(ListViews, AColumnsTextsAndCaptionSitWhereItsAlignmentSays) {
    // Reads the alignment straight from the table view's Qt model, for the cells and for the
    // header.
    const QAbstractItemModel* model = static_cast<QTableView*>(list_->Widget())->model();
    auto horizontal = [&](int column) {
        const Qt::Alignment cell(model->index(0, column).data(Qt::TextAlignmentRole).toInt());
        const Qt::Alignment caption(
            model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        // Only the horizontal bits are compared; every check also asserts that a cell and its
        // caption agree.
        EXPECT_EQ(cell & Qt::AlignHorizontal_Mask, caption & Qt::AlignHorizontal_Mask);
        return cell & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(1), Qt::AlignLeft);
    list_->SetColumnAlignment(1, taCenter);
    list_->SetColumnAlignment(0, taRightJustify);
    // Column 9 is past the three columns, so nothing changes.
    list_->SetColumnAlignment(9, taCenter);  // no such column: nothing
    EXPECT_EQ(horizontal(1), Qt::AlignHCenter);
    EXPECT_EQ(horizontal(0), Qt::AlignRight);
}

TEST_F(ListViews, AnEditorPlacedOnACellRectangleLiesOverTheCell) {
    // The editor is a child of the list, so its bounds are in the same pixels that CellRect
    // returns.
    auto* edit = new TEdit(list_);
    const TRect cell = list_->CellRect(2, 1);
    edit->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
    // Lets the editor be placed and shown before childAt is asked.
    QApplication::processEvents();
    int clicks = 0;
    list_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; };
    const TPoint middle = Middle(2, 1);
    // childAt finds the editor at the cell's middle, so the click below lands on it and not on the
    // list.
    EXPECT_EQ(list_->Widget()->childAt(QPoint(middle.X, middle.Y)), edit->Widget());
    // The click is the editor's; the list neither sees nor selects.
    ClickAt(*list_, middle.X, middle.Y);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list_->ItemIndex(), -1);
}

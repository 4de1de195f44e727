// The grid alone on a small form: sizes, hit testing, painting, selection,
// the click callback and the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "MyListView.h"
#include "Screen.h"
#include "vcl/Forms.h"
#include "vcl/ScriptedModal.h"

namespace {

// The fill, header and frame colours differ from each other, so one pixel read by Fill or
// SelectedCells tells which state a cell was painted in.
constexpr TColor kNormal = 0xFFBB77;
constexpr TColor kSelected = 0x4080FF;
constexpr TColor kHeader = 0xFFDAB5;
constexpr TColor kFrame = 0x977326;

// One call of the cell-click callback, kept so that a test can check the sender, the button, the
// pixel and the cell that were reported.
struct Click {
    TObject* sender;
    TMouseButton button;
    int x, y, column, row;
};
// Record is a plain function with no captures, so every report lands in this file-level vector;
// SetUp empties it before each test.
std::vector<Click> clicks;

void Record(TObject* sender, TMouseButton button, TShiftState, int x, int y, int column, int row) {
    clicks.push_back({sender, button, x, y, column, row});
}

class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen is set to 96 pixels per inch so that sizes scaled by the grid come out the
        // same on every machine; TearDown passes 0, 0 back.
        SetScreenPixelsPerInch(96, 96);
        clicks.clear();
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetClientSize(400, 300);
    }
    void TearDown() override {
        // The grid is released before the form it was built on, since it holds that form as owner
        // and parent.
        grid_.reset();
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }

    // A grid of the given sizes (before scaling) in a box of 300 x 200,
    // painted with the trigger lists' colours, every cell written.
    MyListView& Make(const std::vector<int>& widths, const std::vector<int>& heights,
                     float scale = 1.0f, int boxWidth = 300, int boxHeight = 200) {
        // The grid is placed at 10, 10 on the form, but every coordinate these tests use is in the
        // grid image's own pixels; assigning replaces any grid made earlier in the same test.
        grid_ = std::make_unique<MyListView>(form_.get(), form_.get(), nullptr, 10, 10, boxWidth,
                                             boxHeight, scale);
        MyListView& g = *grid_;
        // Counts and sizes go in before BuildGrid, because once the tables are built they are
        // refused.
        g.SetColCount(static_cast<int>(widths.size()));
        g.SetRowCount(static_cast<int>(heights.size()));
        for (std::size_t i = 0; i < widths.size(); ++i) {
            g.SetColWidth(static_cast<int>(i), widths[i]);
        }
        for (std::size_t i = 0; i < heights.size(); ++i) {
            g.SetRowHeight(static_cast<int>(i), heights[i]);
        }
        g.SetFontSize(8);
        g.SetHeaderBrush(kHeader);
        g.SetHeaderFontColor(clBlack);
        g.SetHeaderPen(kFrame);
        g.SetNormalBrush(kNormal);
        g.SetNormalFontColor(clWhite);
        g.SetNormalPen(kFrame);
        g.SetSelectedBrush(kSelected);
        g.SetSelectedFontColor(clWhite);
        g.SetSelectedPen(kFrame);
        g.SetCellClick(&Record);
        // BuildGrid must succeed once; the loop then writes every cell, with row 0 and column 0 as
        // headers and the rest normal, all with empty text.
        EXPECT_TRUE(g.BuildGrid());
        for (int r = 0; r < g.RowCount(); ++r) {
            for (int c = 0; c < g.ColCount(); ++c) {
                g.SetCell(c, r, r == 0 || c == 0 ? CELL_HEADER : CELL_NORMAL, ALIGN_CENTER, "");
            }
        }
        return g;
    }

    // The fill colour of a cell: a pixel just inside its frame.
    TColor Fill(int column, int row) {
        // Sums the scaled sizes of the columns and rows before the cell and reads one pixel inside
        // the frame; e.g. with widths {60, 120} and heights {30, 30}, cell (1, 1) is read at (61,
        // 31).
        int x = 0;
        int y = 0;
        for (int c = 0; c < column; ++c) {
            x += grid_->ColWidth(c);
        }
        for (int r = 0; r < row; ++r) {
            y += grid_->RowHeight(r);
        }
        return grid_->GridImage()->Canvas()->Pixel(x + 1, y + 1);
    }

    // Counts the cells whose inside pixel shows the selected fill, which is how the tests see that
    // at most one cell is selected.
    int SelectedCells() {
        int n = 0;
        for (int r = 0; r < grid_->RowCount(); ++r) {
            for (int c = 0; c < grid_->ColCount(); ++c) {
                n += Fill(c, r) == kSelected ? 1 : 0;
            }
        }
        return n;
    }

    // Sends only a press, with no release, straight to the image widget, with the same button as
    // both the cause and the held buttons; x and y are image pixels.
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* image = grid_->GridImage()->Widget();
        const QPointF at(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, at, image->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(image, &press);
    }

    // The wheel is turned at (2, 2), a point inside the image whatever its size.
    void Wheel(int delta) { WheelAt(*grid_->GridImage(), 2, 2, delta); }

    std::unique_ptr<TForm> form_;
    std::unique_ptr<MyListView> grid_;
};

// Three columns of 80 span x 0..240 and two rows of 20 span y 0..40; a pixel on a shared border
// goes to the cell before it, so x 80 is column 0 and x 81 is column 1.
TEST_F(Grid, HitTestCountsABorderPixelToTheLeftOrUpperCell) {
    MyListView& g = Make({80, 80, 80}, {20, 20});
    struct Case {
        int x, y;
        bool hit;
        int column = 0, row = 0;
    };
    // Negative coordinates still hit cell (0, 0), while one pixel past the right or bottom edge
    // (241, or y 41) misses; (160, 21) lies on the border between columns 1 and 2 and just below
    // the first row line, so it is cell (1, 1).
    for (const Case& c :
         {Case{80, 5, true, 0, 0}, Case{81, 5, true, 1, 0}, Case{240, 40, true, 2, 1},
          Case{0, 0, true, 0, 0}, Case{-7, -3, true, 0, 0}, Case{241, 5, false}, Case{5, 41, false},
          Case{160, 21, true, 1, 1}}) {
        int column = -1;
        int row = -1;
        EXPECT_EQ(g.HitTest(c.x, c.y, &column, &row), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(column, c.column) << c.x;
            EXPECT_EQ(row, c.row) << c.y;
        }
    }
}

TEST_F(Grid, SizesAreScaledAndEverySetterKeepsToItsTable) {
    // Built directly on a scale of 1.25, with no colours or cells set beyond the two set below.
    MyListView g(form_.get(), form_.get(), nullptr, 0, 0, 100, 100, 1.25f);
    EXPECT_TRUE(g.SetColCount(3));
    EXPECT_TRUE(g.SetRowCount(2));
    EXPECT_FALSE(g.SetColCount(-1));
    // Index -1 sets every column and every row; 70 × 1.25 = 87.5 reads back as 87, 100 becomes 125
    // and 22 becomes 27.
    g.SetColWidth(-1, 70);
    g.SetColWidth(1, 100);
    g.SetColWidth(3, 500);   // beyond the table
    g.SetColWidth(-2, 500);  // no such index
    g.SetRowHeight(-1, 22);
    // Column 1 keeps its own width, because index -1 only set the columns before it got one, and
    // the out-of-range indexes 3 and -2 change nothing.
    EXPECT_EQ(g.ColWidth(0), 87);
    EXPECT_EQ(g.ColWidth(1), 125);
    EXPECT_EQ(g.ColWidth(2), 87);
    EXPECT_EQ(g.RowHeight(1), 27);
    g.SetNormalBrush(clNavy);
    g.SetNormalPen(clRed);
    ASSERT_TRUE(g.BuildGrid());
    // Before any cell is written: the normal fill inside the normal frame.
    TCanvas* canvas = g.GridImage()->Canvas();
    // (0, 0) and (298, 53) are the first and last pixels of a 299 × 54 image, both on the outer
    // frame; (150, 27) lies where the row boundary would be, yet it reads the fill.
    EXPECT_EQ(canvas->Pixel(0, 0), clRed);
    EXPECT_EQ(canvas->Pixel(298, 53), clRed);
    EXPECT_EQ(canvas->Pixel(150, 27), clNavy);
    EXPECT_EQ(g.GridWidth(), 87 + 125 + 87);
    EXPECT_EQ(g.GridHeight(), 54);
    EXPECT_EQ(g.GridImage()->Width(), 299);
    // The tables are made: counts, sizes and a second build are refused.
    EXPECT_FALSE(g.BuildGrid());
    EXPECT_FALSE(g.SetColCount(5));
    EXPECT_FALSE(g.SetRowCount(1));
    g.SetColWidth(-1, 10);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.ColWidth(0), 87);
    // Cells never written read empty and left-aligned; cells outside the
    // grid are neither written nor read.
    EXPECT_EQ(g.CellText(2, 1), "");
    EXPECT_EQ(g.CellAlignment(2, 1), ALIGN_LEFT);
    // The bitmap's change count is taken first, so the test can prove that writes to cells outside
    // the grid never repaint.
    const std::uint64_t before = g.GridImage()->Picture().Bitmap().ChangeCount();
    // These are one step past the last column and row, and one step below zero on each axis.
    for (auto [c, r] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
        g.SetCell(c, r, CELL_SELECTED, ALIGN_CENTER, "x");
        EXPECT_EQ(g.CellText(c, r), "");
    }
    EXPECT_EQ(g.GridImage()->Picture().Bitmap().ChangeCount(), before);
}

// Two columns of 60 and 120 and two rows of 30 put cell (1, 1) at x 60..179 and y 30..59; its
// frame lies on those edges.
TEST_F(Grid, CellsArePaintedInTheirStateWithTheirTextPlaced) {
    MyListView& g = Make({60, 120}, {30, 30});
    g.SetCell(1, 1, CELL_SELECTED, ALIGN_RIGHT, "42");
    EXPECT_EQ(Fill(0, 0), kHeader);
    EXPECT_EQ(Fill(1, 0), kHeader);
    EXPECT_EQ(Fill(1, 1), kSelected);
    EXPECT_EQ(g.CellText(1, 1), "42");
    EXPECT_EQ(g.CellAlignment(1, 1), ALIGN_RIGHT);
    TCanvas* canvas = g.GridImage()->Canvas();
    EXPECT_EQ(canvas->Pixel(60, 30), kFrame);
    EXPECT_EQ(canvas->Pixel(179, 59), kFrame);
    // Where the white text lies in cell (1, 1): x 60..179.
    struct Case {
        int alignment;
        int from, to;  // the text's leftmost pixel lies within
    };
    // Left text starts 3 to 6 pixels inside the cell and right text ends near its right edge; 7 is
    // no alignment the grid knows, and its text starts where left-aligned text does.
    for (const Case& c : {Case{ALIGN_LEFT, 63, 66}, Case{ALIGN_CENTER, 100, 125},
                          Case{ALIGN_RIGHT, 140, 176}, Case{7, 63, 66}}) {
        g.SetCell(1, 1, CELL_NORMAL, c.alignment, "88");
        int leftmost = -1;
        int topmost = -1;
        // The scan runs column by column, skipping the frame pixels at 60 and 179, and stops at
        // the first white pixel; the second scan finds the topmost white row in the same way.
        for (int x = 61; x < 179 && leftmost < 0; ++x) {
            for (int y = 31; y < 59; ++y) {
                if (canvas->Pixel(x, y) == clWhite) {
                    leftmost = x;
                    break;
                }
            }
        }
        for (int y = 31; y < 59 && topmost < 0; ++y) {
            for (int x = 61; x < 179; ++x) {
                if (canvas->Pixel(x, y) == clWhite) {
                    topmost = y;
                    break;
                }
            }
        }
        EXPECT_GE(leftmost, c.from) << c.alignment;
        EXPECT_LE(leftmost, c.to) << c.alignment;
        // Other alignments put the text at the top-left corner.
        if (c.alignment == 7) {
            EXPECT_LT(topmost, 31 + 6);
        } else {
            EXPECT_GT(topmost, 31 + 6);
        }
    }
}

// A 3 × 3 grid of 50 × 20 cells: (70, 5) is the header cell (1, 0), (70, 30) is (1, 1) and (120,
// 50) is (2, 2).
TEST_F(Grid, LeftClicksSelectOneCellAtATimeAndTheHeadersDeselect) {
    MyListView& g = Make({50, 50, 50}, {20, 20, 20});
    // A first left click on a header, with nothing selected, repaints nothing.
    const std::uint64_t before = g.GridImage()->Picture().Bitmap().ChangeCount();
    Press(70, 5);
    EXPECT_EQ(g.GridImage()->Picture().Bitmap().ChangeCount(), before);
    EXPECT_TRUE(clicks.empty());

    // Selecting (2, 2) after (1, 1) leaves only (2, 2) selected, and each of the two left clicks
    // is reported, with x in image pixels.
    Press(70, 30);
    Press(120, 50);
    EXPECT_EQ(SelectedCells(), 1);
    EXPECT_EQ(Fill(2, 2), kSelected);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].sender, g.GridImage());
    EXPECT_EQ(clicks[1].column, 2);
    EXPECT_EQ(clicks[1].row, 2);
    EXPECT_EQ(clicks[1].x, 120);

    // Right clicks report any cell, header ones too, and select nothing.
    Press(10, 50, Qt::RightButton);
    // The right click at (10, 50) is reported as cell (0, 2), a header, and neither right click
    // moves the selection away from (2, 2).
    Press(70, 30, Qt::RightButton);
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[2].button, mbRight);
    EXPECT_EQ(clicks[2].column, 0);
    EXPECT_EQ(clicks[2].row, 2);
    EXPECT_EQ(Fill(2, 2), kSelected);
    EXPECT_EQ(Fill(1, 1), kNormal);

    // A left click on column 0 deselects without a report.
    Press(10, 30);
    // The column-0 click has cleared the selection and added no report.
    EXPECT_EQ(SelectedCells(), 0);
    EXPECT_EQ(clicks.size(), 4u);
    // Beyond the grid nothing happens.
    Press(151, 30);
    // 151 lies one pixel past the 150-pixel width, so no report is added.
    EXPECT_EQ(clicks.size(), 4u);
}

// Each notch moves the image 35 pixels at scale 1 and 52 at scale 1.5 (35 × 1.5 = 52.5); the top
// never goes below the box height minus the grid height, nor above 0.
TEST_F(Grid, WheelScrollsATallGridWithinItsBoxAtEveryScale) {
    struct Case {
        float scale;
        std::vector<int> tops;  // after each turn down, then one up
    };
    for (const Case& c : {Case{1.0f, {-35, -70}}, Case{1.5f, {-52, -104}}}) {
        // 2000 pixels high before scaling, in a 300-pixel box.
        MyListView& g = Make({100, 100}, std::vector<int>(100, 20), c.scale, 300, 300);
        // At scale 1, 100 rows of 20 make 2000 pixels, so the lowest top is 300 − 2000 = −1700;
        // 100 notches of 35 (3500 pixels) are more than enough to reach it.
        const int lowest = 300 - g.GridHeight();
        Wheel(-120);
        EXPECT_EQ(g.GridImage()->Top(), c.tops[0]) << c.scale;
        // A delta of −360 would be three notches, yet the image moves by one step only.
        Wheel(-360);  // one step whatever the delta
        EXPECT_EQ(g.GridImage()->Top(), c.tops[1]) << c.scale;
        for (int i = 0; i < 100; ++i) {
            Wheel(-120);
        }
        EXPECT_EQ(g.GridImage()->Top(), lowest) << c.scale;
        if (c.scale == 1.0f) {
            EXPECT_EQ(lowest, -1700);
        }
        // One hundred notches up are more than the whole range at either scale, so the top returns
        // to exactly 0.
        for (int i = 0; i < 100; ++i) {
            Wheel(120);
        }
        EXPECT_EQ(g.GridImage()->Top(), 0) << c.scale;
    }
}

TEST_F(Grid, AGridThatIsNotTallerThanItsBoxNeverMoves) {
    // A grid 200 high fills its 200-pixel box exactly and still does not scroll, and a grid wider
    // than the box does not move sideways.
    for (auto [width, height] : {std::pair{100, 100}, {900, 100}, {900, 200}}) {
        MyListView& g = Make({width}, {height}, 1.0f, 300, 200);
        Wheel(-120);
        Wheel(120);
        Wheel(120);
        EXPECT_EQ(g.GridImage()->Top(), 0) << width << " x " << height;
        EXPECT_EQ(g.GridImage()->Left(), 0);
    }
}

TEST_F(Grid, TheBoxTakesTheFocusWhenTheMouseComesOverTheGrid) {
    MyListView& g = Make({50}, {20});
    // The form is shown and made the active window so that focus can move inside it; the enter
    // event is then sent to the image widget.
    form_->Show();
    QApplication::setActiveWindow(form_->Widget());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(g.GridImage()->Widget(), &enter);
    EXPECT_TRUE(g.ScrollBox()->Focused());
    // Without a main window the focus stays when the mouse leaves.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g.GridImage()->Widget(), &leave);
    EXPECT_TRUE(g.ScrollBox()->Focused());
}

}  // namespace

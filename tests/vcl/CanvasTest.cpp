// The canvas's pixel rules, which the programs' drawings count on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace {

// The bitmap as rows of '#' (pen), 'o' (brush) and '.' (background).
std::vector<std::string> Picture(TBitmap& bitmap, TColor pen, TColor brush) {
    // Colours are compared exactly, and anything that is neither the pen nor the brush colour,
    // such as the white background, shows as '.'.
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Canvas()->Pixel(x, y);
            row += c == pen ? '#' : c == brush ? 'o' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The fill covers the whole bitmap, since a rectangle from 0 to width reaches the last column at
// width - 1, so every pixel starts white.
std::unique_ptr<TBitmap> Blank(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Canvas()->Brush().Color = clWhite;
    bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
    return bitmap;
}

}  // namespace

TEST(Canvas, RectangleCoversX1ToX2MinusOne) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        TPenStyle pen;
        TBrushStyle brush;
        std::vector<std::string> expected;
    };
    // Rectangle(1, 1, 5, 4) covers columns 1 to 4 and rows 1 to 3. The pen draws that border and
    // the brush fills only the inside, columns 2 and 3 of row 2. Swapped corners give the same
    // picture, a 1 by 1 rectangle is a single pen pixel, and zero width draws nothing.
    const Case cases[] = {
        {"outline and fill",
         1,
         1,
         5,
         4,
         psSolid,
         bsSolid,
         {"......", ".####.", ".#oo#.", ".####.", "......"}},
        {"no fill",
         1,
         1,
         5,
         4,
         psSolid,
         bsClear,
         {"......", ".####.", ".#..#.", ".####.", "......"}},
        {"no outline",
         1,
         1,
         5,
         4,
         psClear,
         bsSolid,
         {"......", ".oooo.", ".oooo.", ".oooo.", "......"}},
        {"corners swapped",
         5,
         4,
         1,
         1,
         psSolid,
         bsSolid,
         {"......", ".####.", ".#oo#.", ".####.", "......"}},
        {"one pixel",
         2,
         2,
         3,
         3,
         psSolid,
         bsSolid,
         {"......", "......", "..#...", "......", "......"}},
        {"empty", 2, 2, 2, 4, psSolid, bsSolid, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        auto bitmapPtr = Blank(6, 5);
        TBitmap& bitmap = *bitmapPtr;
        TCanvas* canvas = bitmap.Canvas();
        // The red pen and blue brush differ from the white background, so Picture can tell all
        // three apart.
        canvas->Pen().Color = clRed;
        canvas->Pen().Style = c.pen;
        canvas->Brush().Color = clBlue;
        canvas->Brush().Style = c.brush;
        canvas->Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Picture(bitmap, clRed, clBlue), c.expected) << c.name;
    }
}

TEST(Canvas, LineToStopsBeforeItsEndPointAndMovesThePen) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        std::vector<std::string> expected;
    };
    // LineTo draws from the start point up to but not including the end point, and clips to the
    // picture. For example, "leftwards from outside" covers x 7 down to 3, of which only 3 and 4
    // are visible. A line lying wholly outside draws nothing.
    const Case cases[] = {
        {"right", 0, 1, 4, 1, {".....", "####.", ".....", ".....", "....."}},
        {"left", 4, 1, 0, 1, {".....", ".####", ".....", ".....", "....."}},
        {"down", 2, 0, 2, 3, {"..#..", "..#..", "..#..", ".....", "....."}},
        {"diagonal", 0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
        {"to itself", 2, 2, 2, 2, {".....", ".....", ".....", ".....", "....."}},
        {"up", 1, 4, 1, 1, {".....", ".....", ".#...", ".#...", ".#..."}},
        {"clipped left and right", -3, 2, 9, 2, {".....", ".....", "#####", ".....", "....."}},
        {"leftwards from outside", 7, 3, 2, 3, {".....", ".....", ".....", "...##", "....."}},
        {"clipped top and bottom", 3, -2, 3, 9, {"...#.", "...#.", "...#.", "...#.", "...#."}},
        {"upwards from outside", 0, 8, 0, 2, {".....", ".....", ".....", "#....", "#...."}},
        {"a row above the picture", -1, -1, 6, -1, {".....", ".....", ".....", ".....", "....."}},
        {"a column right of it", 5, 0, 5, 5, {".....", ".....", ".....", ".....", "....."}},
        {"steep, half outside", 3, -2, 1, 6, {"..#..", "..#..", "..#..", "..#..", ".#..."}},
    };
    for (const Case& c : cases) {
        auto bitmapPtr = Blank(5, 5);
        TBitmap& bitmap = *bitmapPtr;
        TCanvas* canvas = bitmap.Canvas();
        canvas->Pen().Color = clLime;
        canvas->MoveTo(c.x0, c.y0);
        canvas->LineTo(c.x1, c.y1);
        EXPECT_EQ(Picture(bitmap, clLime, clBlue), c.expected) << c.name;
        // The pen position becomes the end point even when the line is clipped or draws nothing.
        EXPECT_EQ(canvas->PenPos().X, c.x1) << c.name;
        EXPECT_EQ(canvas->PenPos().Y, c.y1) << c.name;
    }
    // A polyline of LineTo calls draws each joint once: the end of one
    // segment is the start of the next.
    auto bitmapPtr = Blank(5, 5);
    TBitmap& bitmap = *bitmapPtr;
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen().Color = clLime;
    canvas->MoveTo(0, 0);
    canvas->LineTo(3, 0);
    canvas->LineTo(3, 3);
    // The first segment leaves (3, 0) undrawn and the second starts there, so the corner is set
    // once and (3, 3) is left out.
    EXPECT_EQ(Picture(bitmap, clLime, clBlue),
              (std::vector<std::string>{"####.", "...#.", "...#.", ".....", "....."}));
}

TEST(Canvas, PixelsTextAndColours) {
    auto bitmapPtr = Blank(40, 20);
    TBitmap& bitmap = *bitmapPtr;
    TCanvas* canvas = bitmap.Canvas();
    canvas->SetPixel(3, 4, RGB(1, 2, 3));
    EXPECT_EQ(canvas->Pixel(3, 4), RGB(1, 2, 3));
    // Reading outside the bitmap gives -1 rather than a colour.
    EXPECT_EQ(canvas->Pixel(-1, 0), -1);  // outside: no colour
    EXPECT_EQ(canvas->Pixel(40, 0), -1);
    canvas->SetPixel(99, 99, clRed);  // outside: ignored

    // Text is drawn on the brush colour unless the brush is clear.
    canvas->Brush().Color = clYellow;
    canvas->Font().SetColor(clBlack);
    canvas->TextOut(10, 8, "Wj");
    // The text's top-left cell shows the brush colour, because the text background is filled with
    // it.
    EXPECT_EQ(canvas->Pixel(10, 8), clYellow);
    EXPECT_GT(canvas->TextWidth("Wj"), canvas->TextWidth("j"));
    EXPECT_GT(canvas->TextHeight("Wj"), 0);
    // Measures follow a change of font, also for a text measured before.
    const int width = canvas->TextWidth("Wj");
    const int height = canvas->TextHeight("Wj");
    // Doubling the font height must also enlarge the width measured for the same string.
    canvas->Font().SetHeight(canvas->Font().Height() * 2);
    EXPECT_GT(canvas->TextWidth("Wj"), width);
    EXPECT_GT(canvas->TextHeight("Wj"), height);

    EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
    EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
    EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
    // RGB packs red into the lowest byte and blue into the third, so (0x12, 0x34, 0x56) becomes
    // 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);

    // Enlarging keeps the pixels and whitens the new area.
    bitmap.SetSize(50, 20);
    EXPECT_EQ(canvas->Pixel(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(canvas->Pixel(45, 10), clWhite);
    bitmap.SetSize(60, 20, clNavy);
    EXPECT_EQ(canvas->Pixel(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(canvas->Pixel(45, 10), clWhite);
    EXPECT_EQ(canvas->Pixel(55, 10), clNavy);
}

TEST(Canvas, CopyRectTakesAnAreaOfAnotherPicture) {
    auto source = Blank(5, 4);
    source->Canvas()->Brush().Color = clBlue;
    source->Canvas()->FillRect(Rect(1, 1, 3, 3));
    source->Canvas()->SetPixel(4, 3, clLime);

    auto bitmap = Blank(5, 4);
    // ChangeCount must rise on a copy, so that anything watching the bitmap sees the change.
    const std::uint64_t changes = bitmap->ChangeCount();
    // The blue 2 by 2 square at (1,1)-(3,3) of the source lands on columns 2 and 3, rows 0 and 1.
    bitmap->Canvas()->CopyRect(Rect(2, 0, 4, 2), source->Canvas(), Rect(1, 1, 3, 3));
    EXPECT_GT(bitmap->ChangeCount(), changes);
    // The source area (3,2)-(5,4) holds the lime pixel at (4,3), which lands at (1,3).
    bitmap->Canvas()->CopyRect(Rect(0, 2, 2, 4), source->Canvas(), Rect(3, 2, 5, 4));
    EXPECT_EQ(Picture(*bitmap, clLime, clBlue),
              (std::vector<std::string>{"..oo.", "..oo.", ".....", ".#..."}));
    // Scaled: one pixel to a 2 x 2 area; partly outside: cut at the edge.
    bitmap->Canvas()->CopyRect(Rect(3, 2, 5, 4), source->Canvas(), Rect(4, 3, 5, 4));
    // The target (4,0)-(6,1) reaches one column past the 5-pixel width, so only column 4 of row 0
    // takes blue.
    bitmap->Canvas()->CopyRect(Rect(4, 0, 6, 1), source->Canvas(), Rect(1, 1, 3, 2));
    EXPECT_EQ(Picture(*bitmap, clLime, clBlue),
              (std::vector<std::string>{"..ooo", "..oo.", "...##", ".#.##"}));
}

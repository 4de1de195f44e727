#pragma once
// Colours, fonts, pens, brushes, bitmaps and the canvas that draws on them.
//
// Colours are 24-bit values in the framework's order, 0x00BBGGRR. Values with
// the high byte 0xFF name a colour of the current window style (clBtnFace).
//
// Canvas pixel rules, kept exactly because the programs' drawings rely on
// them: Rectangle(x1, y1, x2, y2) outlines with the pen and fills with the
// brush the pixels x1 to x2 - 1 and y1 to y2 - 1; LineTo draws up to, but not
// including, its end point.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vcl/Classes.h"

class QColor;
class QImage;
class QFont;

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// Colours of the window style in use.
constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);
constexpr TColor clGrayText = static_cast<TColor>(0xFF000011u);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012u);

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
constexpr std::uint8_t GetRValue(TColor color) {
    return static_cast<std::uint8_t>(color & 0xFF);
}
constexpr std::uint8_t GetGValue(TColor color) {
    return static_cast<std::uint8_t>((color >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(TColor color) {
    return static_cast<std::uint8_t>((color >> 16) & 0xFF);
}

// The plain 0x00BBGGRR value of a colour; style colours are looked up in the
// style now in use.
TColor ColorToRGB(TColor color);
// The same colour for Qt.
QColor ToQColor(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the framework describes it: a face name, a size in points (or a
// height in pixels), a colour and a style. Sizes in points follow the
// screen's pixels per inch.
class TFont {
public:
    TFont();

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Points; the pixel height is the size at the screen's pixels per inch.
    int Size() const;
    void SetSize(int points);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    void Assign(const TFont& source);

    std::function<void()> OnChange;

    QFont ToQFont() const;

private:
    void Changed();

    std::string name_ = "Tahoma";
    int height_;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TBitmap;

// Draws on a bitmap. Every drawing call reports the change to the bitmap's
// owner (an image repaints itself).
class TCanvas : public TObject {
public:
    explicit TCanvas(TBitmap* target);
    ~TCanvas() override;

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    TPoint PenPos() const { return penPos_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills the pixels Left..Right-1, Top..Bottom-1 with the brush, no outline.
    void FillRect(const TRect& r);
    // Text with its top-left corner at (x, y) in the font's colour, on the
    // brush colour unless the brush is clear.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // Copies a bitmap with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& source);
    // Copies the area `source` of another canvas's picture into the area
    // `dest` of this one, scaled if the sizes differ.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

private:
    struct FontCache;
    void Changed();
    FontCache& Fonts();
    void PlotLine(int x0, int y0, int x1, int y1);
    template <class Put>
    void PlotLineWith(int x0, int y0, int x1, int y1, Put put);

    TBitmap* target_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    std::unique_ptr<FontCache> fontCache_;
};

// A picture of its own in memory (24-bit colour). A new or enlarged bitmap
// is white.
class TBitmap : public TObject {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    // Keeps the pixels that still fit.
    void SetSize(int width, int height) { SetSize(width, height, clWhite); }
    // New pixels in `fill` rather than white: a picture that is painted over
    // at once is filled only once.
    void SetSize(int width, int height, TColor fill);
    bool Empty() const { return Width() == 0 || Height() == 0; }

    TCanvas* Canvas();
    // A BMP (or any picture format Qt reads). False when the file could not be
    // read; the bitmap then stays as it was.
    bool LoadFromFile(const std::string& fileName);
    void Assign(const TBitmap& source);

    std::function<void()> OnChange;
    // How many changes were reported (Changed()) so far: whoever keeps what
    // it drew can tell whether anyone else drew since.
    std::uint64_t ChangeCount() const { return changes_; }

    QImage& Image();
    const QImage& Image() const;
    void Changed();

    // A surface that a paint box hands to its OnPaint (ExtCtrls.h). Between
    // BeginSurface and EndSurface the picture is in `background` until
    // something is drawn on it, and a Draw that covers it whole at (0, 0)
    // with a picture of its size and kind shares that picture's pixels
    // instead of copying them (pixels are copied again only if either side
    // is drawn on). EndSurface lets go of shared pixels.
    void BeginSurface(TColor background);
    void EndSurface();
    // True when the pixels of `source` were shared as above.
    bool ShareWhole(const TBitmap& source);

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
    bool surface_ = false;
    mutable bool fillPending_ = false;
    TColor fill_ = 0;
    std::unique_ptr<QImage> ownPixels_;  // kept while the picture shares another's
    std::uint64_t changes_ = 0;
};

/*
 * Turns the framework's colours into Qt colours, converts fonts between points, pixel heights and
 * QFont, and implements a canvas that draws on a bitmap's QImage. Every canvas call reaches the
 * pixels through TBitmap::Image(), which first performs any fill that BeginSurface postponed. Each
 * drawing call then ends in the bitmap's Changed(), which counts the change and runs OnChange.
 * Lines and fills on an RGB32 image are written straight into its rows; other cases go through
 * QPainter. Between BeginSurface and EndSurface, a Draw of a whole picture at (0, 0) can make the
 * bitmap share the source's pixels, and EndSurface puts the bitmap's own pixels back.
 */
#include "vcl/Graphics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "Screen.h"

namespace {

// Scales number by numerator/denominator in 64 bits and rounds to the nearest integer, halves away
// from zero. Example: MulDiv(8, 96, 72) = (768 + 36) / 72 = 11, and MulDiv(-11, 72, 96) = -((792 +
// 48) / 96) = -8.
int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

// Drops the alpha channel and repacks Qt's red, green and blue into the 0x00BBGGRR order.
TColor FromQRgb(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// A high byte other than 0xFF means a plain colour, and only the low 24 bits are kept, so
// 0x12345678 becomes 0x345678. Style colours are read from the application palette on every call,
// so they follow a palette change at once.
TColor ColorToRGB(TColor color) {
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u) {
        return color & 0xFFFFFF;
    }
    const QPalette palette = QGuiApplication::palette();
    QColor c;
    switch (static_cast<std::uint32_t>(color)) {
        case 0xFF000005u:
            c = palette.color(QPalette::Base);
            break;
        case 0xFF000008u:
            c = palette.color(QPalette::Text);
            break;
        case 0xFF00000Du:
            c = palette.color(QPalette::Highlight);
            break;
        case 0xFF00000Eu:
            c = palette.color(QPalette::HighlightedText);
            break;
        case 0xFF000011u:
            c = palette.color(QPalette::Disabled, QPalette::Text);
            break;
        case 0xFF000012u:
            c = palette.color(QPalette::ButtonText);
            break;
        // Any other style value, clBtnFace (0xFF00000F) among them, takes the window background
        // colour.
        default:
            c = palette.color(QPalette::Window);
            break;
    }
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

// Both plain and style colours pass through ColorToRGB, so Qt always receives an opaque red, green
// and blue triple.
QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// ---------------------------------------------------------------- TFont

TFont::TFont() : height_(-MulDiv(8, ScreenPixelsPerInchY(), 72)) {}

// Reverses the constructor's conversion with the same rounding: at 96 pixels per inch, a height of
// -11 gives -MulDiv(-11, 72, 96) = 8 points.
int TFont::Size() const {
    return -MulDiv(height_, 72, ScreenPixelsPerInchY());
}

// Goes through SetHeight so the stored value stays in pixels and OnChange fires once.
void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, ScreenPixelsPerInchY(), 72));
}

void TFont::SetName(const std::string& name) {
    name_ = name;
    Changed();
}

void TFont::SetHeight(int pixels) {
    height_ = pixels;
    Changed();
}

void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    Changed();
}

void TFont::Assign(const TFont& source) {
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}

// Every setter and Assign end here; with OnChange unset the change passes silently.
void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

// The face name is requested as given; the sans-serif hint guides Qt's choice when that face is
// not installed.
QFont TFont::ToQFont() const {
    QFont font(ToQString(name_));
    font.setStyleHint(QFont::SansSerif);
    // A negative height is the character height, which is what Qt's pixel
    // size means; a positive one includes the internal leading.
    int pixels = height_ < 0 ? -height_ : (height_ * 7 + 4) / 8;
    // Example: a cell height of 16 gives (112 + 4) / 8 = 14 pixels. A height of 0 gives 0, which
    // is raised to 1 because Qt needs a positive pixel size.
    font.setPixelSize(std::max(1, pixels));
    font.setBold((style_ & fsBold) != 0);
    font.setItalic((style_ & fsItalic) != 0);
    font.setUnderline((style_ & fsUnderline) != 0);
    font.setStrikeOut((style_ & fsStrikeOut) != 0);
    return font;
}

// ---------------------------------------------------------------- TCanvas

// The Qt font of the canvas's font, its metrics and the widths of the texts
// measured with it. Programs measure the same labels on every picture they
// draw; shaping a text again each time costs more than drawing it. The
// colour is no part of it: a picture that changes only the text colour
// between its labels keeps what was measured.
struct TCanvas::FontCache {
    // metrics is built from qfont in this initialiser list. That works only because qfont is
    // declared ahead of metrics and so is constructed first; reordering the fields would hand
    // metrics an unbuilt font.
    explicit FontCache(const TFont& font)
        : name(font.Name()),
          height(font.Height()),
          style(font.Style()),
          qfont(font.ToQFont()),
          metrics(qfont) {}

    // Name, height and style decide the shaping. The colour is left out, so a colour change keeps
    // the cache.
    bool Serves(const TFont& font) const {
        return font.Height() == height && font.Style() == style && font.Name() == name;
    }

    // Returns the text's advance width from the map; on a miss it measures the text with
    // QFontMetrics and remembers the result.
    int Width(const std::string& text) {
        auto found = widths.find(text);
        if (found != widths.end()) {
            return found->second;
        }
        // Clearing everything at 256 entries keeps the map at no more than 256 texts without
        // tracking which ones are in use.
        if (widths.size() >= 256) {
            widths.clear();  // many different texts: no use keeping them all
        }
        const int width = metrics.horizontalAdvance(ToQString(text));
        widths.emplace(text, width);
        return width;
    }

    std::string name;
    int height;
    TFontStyles style;
    QFont qfont;
    QFontMetrics metrics;
    std::unordered_map<std::string, int> widths;
};

// The canvas keeps a plain pointer to its bitmap. TBitmap::Canvas creates the canvas with this
// pointer and owns it, so the bitmap outlives its canvas.
TCanvas::TCanvas(TBitmap* target) : target_(target) {}

TCanvas::~TCanvas() = default;

// Font() hands out the font by reference, so its changes cannot be seen as they happen. Instead,
// each use compares the cache with font_ and rebuilds it once they differ, losing the remembered
// widths.
TCanvas::FontCache& TCanvas::Fonts() {
    if (!fontCache_ || !fontCache_->Serves(font_)) {
        fontCache_ = std::make_unique<FontCache>(font_);
    }
    return *fontCache_;
}

// Every drawing call that touches pixels ends here, so the bitmap's change count rises and its
// OnChange runs.
void TCanvas::Changed() {
    target_->Changed();
}

// Only moves the pen: no pixels change and nothing is reported.
void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out the end point.
// Pixels are written straight into the picture's rows: programs draw bars
// and meters as thousands of one-pixel lines a frame.
void TCanvas::PlotLine(int x0, int y0, int x1, int y1) {
    // Taking the image here performs any pending surface fill before the first pixel is written.
    QImage& image = target_->Image();
    // The colour, style colours included, is resolved once per line rather than once per pixel.
    const QRgb rgb = ToQColor(pen_.Color).rgb();
    const int width = image.width();
    const int height = image.height();
    // The row paths below assume 32 bits per pixel laid out as QRgb.
    if (image.format() != QImage::Format_RGB32) {
        // Not a bitmap's own picture: the general, slower way.
        PlotLineWith(x0, y0, x1, y1, [&](int x, int y) { image.setPixel(x, y, rgb); });
        return;
    }
    // The non-const bits() makes a shared QImage take its own copy first. As a result, a line
    // drawn on a surface that shares another bitmap's pixels leaves that bitmap untouched.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    // Example: from x0 = 2 to x1 = 5 fills 2 to 4, and from x0 = 5 to x1 = 2 fills 3 to 5, so the
    // end point is the pixel left out either way. Both ends are clipped to the row. max(from, to +
    // 1) stops a line lying wholly outside the row from becoming a negative range, and a
    // zero-length line fills nothing.
    if (y0 == y1 && y0 >= 0 && y0 < height) {
        // Horizontal: x0 up to, not including, x1, in either direction.
        const int from = std::max(0, x0 < x1 ? x0 : x1 + 1);
        const int to = std::min(width - 1, x0 < x1 ? x1 - 1 : x0);
        std::fill(row(y0) + from, row(y0) + std::max(from, to + 1), rgb);
        return;
    }
    // Vertical lines follow the same rule on y, after dropping any x outside the picture. A
    // horizontal line lying above or below the picture falls through to the general case, which
    // skips every point and draws nothing.
    if (x0 == x1) {
        if (x0 < 0 || x0 >= width) {
            return;
        }
        const int from = std::max(0, y0 < y1 ? y0 : y1 + 1);
        const int to = std::min(height - 1, y0 < y1 ? y1 - 1 : y0);
        for (int y = from; y <= to; ++y) {
            row(y)[x0] = rgb;
        }
        return;
    }
    // Slanted lines step with Bresenham but are still written straight into the rows.
    PlotLineWith(x0, y0, x1, y1, [&](int x, int y) { row(y)[x] = rgb; });
}

// Integer Bresenham for every direction: err balances the x and y steps, and the loop ends on
// reaching (x1, y1) before putting it. So the end pixel is left out and a zero-length line puts
// nothing. Points outside the picture are skipped one by one, not clipped beforehand. Example,
// (0,0) to (3,1): dx = 3, dy = -1, err starts at 2, and the pixels put are (0,0), (1,0) and (2,1).
template <class Put>
void TCanvas::PlotLineWith(int x0, int y0, int x1, int y1, Put put) {
    const QImage& image = target_->Image();
    const int width = image.width();
    const int height = image.height();
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            put(x, y);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The pen moves to the end point even when nothing is drawn, so a following LineTo continues from
// here.
void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = TPoint{x, y};
    // A clear pen or an empty bitmap draws nothing and reports no change.
    if (pen_.Style == psClear || target_->Empty()) {
        return;
    }
    // Solid pens of width 0 or 1 take the pixel path, which leaves out the end point. All other
    // pens go through QPainter.
    if (pen_.Width <= 1 && pen_.Style == psSolid) {
        PlotLine(from.X, from.Y, x, y);
    } else {
        QPainter painter(&target_->Image());
        QPen pen(ToQColor(pen_.Color), std::max(1, pen_.Width));
        // Flat caps stop a wide line from reaching half its width beyond its end points.
        pen.setCapStyle(Qt::FlatCap);
        switch (pen_.Style) {
            case psDash:
                pen.setStyle(Qt::DashLine);
                break;
            case psDot:
                pen.setStyle(Qt::DotLine);
                break;
            case psDashDot:
                pen.setStyle(Qt::DashDotLine);
                break;
            case psDashDotDot:
                pen.setStyle(Qt::DashDotDotLine);
                break;
            default:
                break;
        }
        painter.setPen(pen);
        painter.drawLine(QPoint(from.X, from.Y), QPoint(x, y));
    }
    Changed();
}

// Corners may come in either order and are swapped into place. The filled and outlined area runs
// from x1 to x2 - 1 and from y1 to y2 - 1, and a zero width or height draws nothing.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0 || target_->Empty()) {
        return;
    }
    QPainter painter(&target_->Image());
    // The brush fills first so the outline is painted over it.
    if (brush_.Style == bsSolid) {
        painter.fillRect(x1, y1, w, h, ToQColor(brush_.Color));
    }
    if (pen_.Style != psClear) {
        // A wider pen grows the outline inwards, so the drawing never leaves
        // the rectangle.
        const QColor pen = ToQColor(pen_.Color);
        // band caps the pen width at half the size rounded up, so no strip reaches past the
        // opposite edge. Example: Rectangle(10, 10, 20, 15) with a 1-pixel pen outlines rows 10
        // and 14 and columns 10 and 19. With a 5-pixel pen, band = min(5, 5, 3) = 3 and the strips
        // cover the whole area.
        const int band = std::min({std::max(1, pen_.Width), (w + 1) / 2, (h + 1) / 2});
        painter.fillRect(x1, y1, w, band, pen);
        painter.fillRect(x1, y2 - band, w, band, pen);
        painter.fillRect(x1, y1, band, h, pen);
        painter.fillRect(x2 - band, y1, band, h, pen);
    }
    painter.end();
    Changed();
}

// A clear brush leaves the pixels as they are but still reports a change; an empty rectangle or
// bitmap reports none.
void TCanvas::FillRect(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0 || target_->Empty()) {
        return;
    }
    if (brush_.Style == bsSolid) {
        QImage& image = target_->Image();
        if (image.format() == QImage::Format_RGB32) {
            // A bitmap's own picture: straight into its rows, as lines are.
            // Programs fill many small areas a picture.
            const QRgb rgb = ToQColor(brush_.Color).rgb();
            const int left = std::max(r.Left, 0);
            const int right = std::min(r.Right, image.width());
            // Clipping example: Left -5, Right 10, Top 2, Bottom 4 on a picture 8 pixels wide
            // fills columns 0 to 7 of rows 2 and 3. std::max(left, right) leaves a rectangle lying
            // wholly left of the picture with nothing to fill.
            for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, image.height()); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(row + left, row + std::max(left, right), rgb);
            }
        } else {
            QPainter painter(&image);
            painter.fillRect(r.Left, r.Top, r.Width(), r.Height(), ToQColor(brush_.Color));
        }
    }
    Changed();
}

// The width comes from the cache before painting starts. With a solid brush, a box of that width
// and the font's full line height is filled behind the text.
void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (target_->Empty()) {
        return;
    }
    FontCache& fonts = Fonts();
    const int width = fonts.Width(text);
    QPainter painter(&target_->Image());
    if (brush_.Style == bsSolid) {
        painter.fillRect(x, y, width, fonts.metrics.height(), ToQColor(brush_.Color));
    }
    painter.setFont(fonts.qfont);
    painter.setPen(ToQColor(font_.Color()));
    // Qt places text by its baseline, so adding the ascent puts the top of the line at y.
    painter.drawText(QPoint(x, y + fonts.metrics.ascent()), ToQString(text));
    painter.end();
    // Leaves the pen after the text at the same top y, so consecutive TextOut calls can continue
    // from PenPos.
    penPos_ = TPoint{x + width, y};
    Changed();
}

int TCanvas::TextWidth(const std::string& text) {
    return Fonts().Width(text);
}

// Every text gets the font's line height; the text itself is not measured.
int TCanvas::TextHeight(const std::string&) {
    return Fonts().metrics.height();
}

// -1 marks a point outside the picture, a value that no 0x00BBGGRR colour can take. Reading goes
// through the const Image(), which still performs a pending fill.
TColor TCanvas::Pixel(int x, int y) const {
    const QImage& image = target_->Image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return -1;
    }
    return FromQRgb(image.pixel(x, y));
}

// Points outside the picture are ignored and no change is reported.
void TCanvas::SetPixel(int x, int y, TColor color) {
    QImage& image = target_->Image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return;
    }
    image.setPixel(x, y, ToQColor(color).rgb());
    Changed();
}

// When the bitmap can share the source's pixels, nothing is copied but the change is still
// reported. Otherwise QPainter copies the picture, clipping whatever falls outside.
void TCanvas::Draw(int x, int y, const TBitmap& source) {
    if (target_->Empty() || source.Empty()) {
        return;
    }
    if (x == 0 && y == 0 && target_->ShareWhole(source)) {
        Changed();
        return;
    }
    QPainter painter(&target_->Image());
    painter.drawImage(QPoint(x, y), source.Image());
    painter.end();
    Changed();
}

// A null source, an empty picture or any empty rectangle leaves everything unchanged and reports
// nothing.
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (source == nullptr || target_->Empty() || source->target_->Empty() || dest.Width() <= 0 ||
        dest.Height() <= 0 || sourceRect.Width() <= 0 || sourceRect.Height() <= 0) {
        return;
    }
    QImage& to = target_->Image();
    // Through a const reference the source rows are read with constScanLine, which does not make a
    // shared QImage take its own copy.
    const QImage& from = std::as_const(*source->target_).Image();
    const QRect toBounds(0, 0, to.width(), to.height());
    const QRect fromBounds(0, 0, from.width(), from.height());
    const QRect wanted(dest.Left, dest.Top, dest.Width(), dest.Height());
    const QRect fromWanted(sourceRect.Left, sourceRect.Top, sourceRect.Width(),
                           sourceRect.Height());
    // The row copy needs equal sizes (no scaling), one 32-bit pixel format, both rectangles inside
    // their pictures, and two distinct images. The last condition matters because memcpy cannot
    // handle overlapping areas of one picture.
    if (wanted.size() == fromWanted.size() && to.format() == from.format() && &to != &from &&
        toBounds.contains(wanted) && fromBounds.contains(fromWanted) && to.depth() == 32) {
        // Pictures of one kind, unscaled and inside both: row by row. Areas
        // of a few hundred pixels are copied many times a second.
        const qsizetype rowBytes = qsizetype{wanted.width()} * 4;
        for (int row = 0; row < wanted.height(); ++row) {
            std::memcpy(
                to.scanLine(wanted.top() + row) + qsizetype{wanted.left()} * 4,
                from.constScanLine(fromWanted.top() + row) + qsizetype{fromWanted.left()} * 4,
                static_cast<std::size_t>(rowBytes));
        }
    } else {
        // Every other case is left to QPainter, which scales the source rectangle to the
        // destination and clips it.
        QPainter painter(&to);
        painter.drawImage(wanted, from, fromWanted);
        painter.end();
    }
    Changed();
}

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}

// The delegated constructor creates the empty image first; SetSize then fills it white.
TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return image_->width();
}

int TBitmap::Height() const {
    return image_->height();
}

// Sizes below zero count as zero, and an unchanged size returns without reporting a change.
// Example: resizing 100x50 to 80x60 keeps the top-left 80x50 pixels and fills rows 50 to 59 with
// fill. A zero width or height leaves a null image, so Empty() is true.
void TBitmap::SetSize(int width, int height, TColor fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) {
        return;
    }
    Image();  // a pending fill is part of the pixels kept
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(ToQColor(fill));
        if (!image_->isNull()) {
            QPainter painter(&resized);
            painter.drawImage(QPoint(0, 0), *image_);
        }
    }
    *image_ = resized;
    Changed();
}

// Created on first use and owned by the bitmap, so every call returns the same canvas, with its
// pen, brush and font kept.
TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(this);
    }
    return canvas_.get();
}

// Converting to RGB32 on load lets lines, fills and row copies take their direct paths on loaded
// pictures too.
bool TBitmap::LoadFromFile(const std::string& fileName) {
    QImage loaded;
    if (!loaded.load(ToQString(fileName))) {
        return false;
    }
    *image_ = loaded.convertToFormat(QImage::Format_RGB32);
    // The loaded picture replaces everything, so a fill still pending must not be applied over it
    // later.
    fillPending_ = false;
    Changed();
    return true;
}

// copy() gives the bitmap pixels of its own, so later drawing on either side does not have to
// split a shared image. Reading source.Image() applies the source's pending fill first.
void TBitmap::Assign(const TBitmap& source) {
    *image_ = source.Image().copy();
    fillPending_ = false;
    Changed();
}

// Every pixel access, reading or writing, goes through here. So the fill postponed by BeginSurface
// happens once, just before the first access.
QImage& TBitmap::Image() {
    if (fillPending_) {
        fillPending_ = false;
        image_->fill(ToQColor(fill_));
    }
    return *image_;
}

const QImage& TBitmap::Image() const {
    // The pending fill is what the picture already is to every reader.
    return const_cast<TBitmap*>(this)->Image();
}

// Only marks the fill, so an OnPaint that covers the surface with a Draw never pays for it. An
// empty bitmap has nothing to fill, and no change is reported.
void TBitmap::BeginSurface(TColor background) {
    surface_ = true;
    fill_ = background;
    fillPending_ = !Empty();
}

// Refused outside a surface, for the bitmap itself, and for another size or pixel format. Reading
// source.Image() applies the source's pending fill first.
bool TBitmap::ShareWhole(const TBitmap& source) {
    const QImage& pixels = source.Image();
    if (!surface_ || &source == this || pixels.size() != image_->size() ||
        pixels.format() != image_->format()) {
        return false;
    }
    if (!ownPixels_) {
        ownPixels_ = std::make_unique<QImage>();
    }
    // The first share in a surface parks the bitmap's own image in ownPixels_. A later share in
    // the same surface finds it already parked and only replaces the shared pixels.
    if (ownPixels_->isNull()) {
        std::swap(*ownPixels_, *image_);
    }
    *image_ = pixels;
    // The shared picture covers everything, so the postponed background would only be painted
    // over.
    fillPending_ = false;
    return true;
}

// Swapping the parked image back and nulling ownPixels_ lets the next surface park afresh. A
// surface that never shared keeps its pixels.
void TBitmap::EndSurface() {
    surface_ = false;
    fillPending_ = false;
    if (ownPixels_ && !ownPixels_->isNull()) {
        std::swap(*ownPixels_, *image_);
        *ownPixels_ = QImage();  // the shared pixels go back to their owner alone
    }
}

// The count rises on every report, so a holder comparing ChangeCount() sees any drawing since it
// last looked.
void TBitmap::Changed() {
    ++changes_;
    if (OnChange) {
        OnChange();
    }
}

/*
 * Paints speed buttons: a widget private to this file draws the frame and either the caption or a
 * vector symbol, while the TSpeedButton setters only store state and ask for a repaint. SymbolPath
 * builds each symbol as an outline to fill, sized from the font's pixel size. The widget keeps the
 * last outline and rebuilds it only when the symbol, size or centre change. It tracks a
 * left-button press itself and shows the sunken look only while the button is pressed and the
 * mouse is over it. Enter and leave events repaint, so a flat button's edge follows the mouse.
 */
#include "vcl/Buttons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "vcl/ControlWidget.h"

namespace {

// The symbol as an outline to fill, in a square of side `size` centred on
// `centre`. Proportions are kept at every size, so the symbol grows with the
// font as a glyph would; straight edges fall on whole pixels, so they stay
// sharp.
QPainterPath SymbolPath(TButtonSymbol symbol, QPointF centre, double size) {
    // h is half the square's side, and every offset below is a fraction of it; for size 16, h is
    // 8.
    const double h = size / 2;
    const double x = centre.x();
    const double y = centre.y();
    QPainterPath path;
    switch (symbol) {
        case bsyTriangleLeft:
        case bsyTriangleRight: {
            // With h 8, dx is round(2.8) = 3 and dy is round(5.2) = 5. The tip lies at x+dx and
            // the base at x-dx, so a negative dx turns the triangle to point left.
            const double dx = std::round(0.35 * h) * (symbol == bsyTriangleLeft ? -1 : 1);
            const double dy = std::round(0.65 * h);
            path.moveTo(x + dx, y);
            path.lineTo(x - dx, y - dy);
            path.lineTo(x - dx, y + dy);
            path.closeSubpath();
            break;
        }
        case bsyMinimize: {
            const double half = std::round(0.6 * h);
            // With h 8, the bar is 2*5 = 10 wide and starts 4 below the centre. Its height is
            // round(2) = 2, and never less than 2.
            path.addRect(QRectF(x - half, y + std::round(0.45 * h), 2 * half,
                                std::max(2.0, std::round(0.25 * h))));
            break;
        }
        case bsyClose: {
            QPainterPath cross;
            cross.moveTo(x - 0.55 * h, y - 0.55 * h);
            cross.lineTo(x + 0.55 * h, y + 0.55 * h);
            cross.moveTo(x + 0.55 * h, y - 0.55 * h);
            cross.lineTo(x - 0.55 * h, y + 0.55 * h);
            QPainterPathStroker stroker;
            // The stroke is never thinner than 1.5 pixels, and flat caps end each bar at the
            // ±0.55h corners; simplified merges the two crossing bars into one outline.
            stroker.setWidth(std::max(1.5, 0.22 * h));
            stroker.setCapStyle(Qt::FlatCap);
            path = stroker.createStroke(cross).simplified();
            break;
        }
        case bsyGear: {
            constexpr int kTeeth = 8;
            path.addEllipse(centre, 0.68 * h, 0.68 * h);
            const double half = 0.18 * h;
            for (int i = 0; i < kTeeth; ++i) {
                // Eight teeth, one every 45 degrees.
                const double a = 2 * std::numbers::pi * i / kTeeth;
                const double c = std::cos(a);
                const double s = std::sin(a);
                // A tooth: a bar from inside the body out to the rim.
                auto at = [&](double along, double across) {
                    // Turns a point given along the tooth's radius and across it by the angle a
                    // around the centre.
                    return QPointF(x + along * c - across * s, y + along * s + across * c);
                };
                QPainterPath tooth;
                // Each tooth runs radially from 0.5h to 0.95h and is 0.36h wide. It starts inside
                // the 0.68h body, so the union joins them without a gap.
                tooth.moveTo(at(0.5 * h, -half));
                tooth.lineTo(at(0.95 * h, -half));
                tooth.lineTo(at(0.95 * h, half));
                tooth.lineTo(at(0.5 * h, half));
                tooth.closeSubpath();
                path = path.united(tooth);
            }
            QPainterPath hole;
            hole.addEllipse(centre, 0.3 * h, 0.3 * h);
            path = path.subtracted(hole);
            break;
        }
        case bsyNone:
            break;
    }
    return path;
}

}  // namespace

class SpeedButtonWidget : public ControlWidget<QWidget> {
protected:
    void paintEvent(QPaintEvent*) override {
        // Null while the button is being destroyed; nothing is painted then.
        auto* button = LiveControl<TSpeedButton>(this);
        if (button == nullptr) {
            return;
        }
        QPainter painter(this);
        const QRect r = rect();
        const bool hot = isEnabled() && underMouse();
        // Dragging off the button while holding it raises it again, and it sinks back when the
        // mouse returns.
        const bool down = pressed_ && hot;
        if (!button->flat_) {
            painter.fillRect(r, palette().color(QPalette::Button));
        }
        // A flat button shows its edge only under the mouse or while pressed.
        if (!button->flat_ || hot || pressed_) {
            DrawEdge(painter, r, down);
        }
        // The font's colour also stands in the palette's disabled group.
        const QColor ink = ToQColor(isEnabled() ? button->Font().Color() : clGrayText);
        // Content moves one pixel right and down while the button is down.
        const int shift = down ? 1 : 0;
        if (button->symbol_ != bsyNone) {
            const int size = button->Font().ToQFont().pixelSize();
            // Integer halves keep the centre on a whole pixel, so the rounded offsets in
            // SymbolPath land on pixel boundaries.
            const QPointF centre(r.width() / 2 + shift, r.height() / 2 + shift);
            // The outline is made once per symbol, size and place: the button
            // is painted again whenever what lies beneath it changes.
            if (symbol_ != button->symbol_ || size_ != size || centre_ != centre) {
                symbol_ = button->symbol_;
                size_ = size;
                centre_ = centre;
                path_ = SymbolPath(symbol_, centre_, size_);
            }
            // Smooths the diagonals and curves of the cross and the gear.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(path_, ink);
        } else {
            painter.setFont(font());
            painter.setPen(ink);
            painter.drawText(r.translated(shift, shift), Qt::AlignCenter,
                             ToQString(button->Caption()));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Set before the base runs its handlers; a handler may destroy this widget, and
            // nothing after that call touches members.
            pressed_ = true;
            update();
        }
        ControlWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Cleared on any left release, also one outside the button.
            pressed_ = false;
            update();
        }
        ControlWidget::mouseReleaseEvent(event);
    }
    void enterEvent(QEnterEvent* event) override {
        ControlWidget::enterEvent(event);
        // Repaints so the hot look follows the mouse.
        update();
    }
    void leaveEvent(QEvent* event) override {
        ControlWidget::leaveEvent(event);
        update();
    }

private:
    // A one-pixel raised edge, or a sunken one while pressed.
    void DrawEdge(QPainter& painter, const QRect& r, bool sunken) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor& topLeft = sunken ? dark : light;
        const QColor& bottomRight = sunken ? light : dark;
        // The top row and left column take one colour, and the bottom row and right column the
        // other; r.bottom() and r.right() are the last pixels inside r.
        painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    }

    bool pressed_ = false;
    // Cache key for path_: the symbol, font size and centre it was built for.
    TButtonSymbol symbol_ = bsyNone;
    int size_ = 0;
    QPointF centre_;
    QPainterPath path_;
};

TSpeedButton::TSpeedButton(TWinControl* parent)
    : TControl(parent, MakeWidget<SpeedButtonWidget>()) {
    // Speed buttons never take keyboard focus.
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetFlat(bool flat) {
    flat_ = flat;
    Widget()->update();
}

void TSpeedButton::SetSymbol(TButtonSymbol symbol) {
    symbol_ = symbol;
    Widget()->update();
}

// The caption is read in paintEvent, so a repaint is all a new caption needs.
void TSpeedButton::ApplyCaption() {
    Widget()->update();
}

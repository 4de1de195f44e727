/*
 * Draws a TButtonGroup's items in one widget and turns mouse input into clicks, while the control
 * keeps the items and works out where each one sits. The widget reaches its control through
 * LiveControl and asks it for ItemCount and ItemRect; ItemRect subtracts the scroll bar's value,
 * so moving the bar only needs a repaint. Relayout decides whether the bar shows and sets its
 * range, and runs when items are added or cleared, the button size changes or the widget is
 * resized. A click is a left press and release over the same item.
 */
#include "vcl/ButtonGroup.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "vcl/ControlWidget.h"

// The items are painted rather than made of one widget each: a group holds a
// hundred buttons and more, and dialogs with several groups must open at once.
// A scroll bar at the right edge shows when the items do not all fit.
class ButtonGroupWidget : public ControlWidget<QWidget> {
public:
    ButtonGroupWidget() : bar(new QScrollBar(Qt::Vertical, this)) {
        setFocusPolicy(Qt::StrongFocus);
        // Mouse tracking delivers moves with no button held, which keeps the hovered item current.
        setMouseTracking(true);
        bar->hide();
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int) { update(); });
    }

    // The area the buttons are shown in: inside the frame, left of the bar.
    QRect Inner() const {
        QRect inner = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
        // isVisibleTo asks about the bar relative to this widget, so the answer holds before the
        // widget itself is shown.
        if (bar->isVisibleTo(this)) {
            inner.setRight(inner.right() - bar->width());
        }
        return inner;
    }

    static constexpr int kFrame = 1;
    QScrollBar* bar;
    // Index of the item under the last left press, or -1; hot is the item under the pointer, or
    // -1.
    int pressed = -1;
    int hot = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        auto* group = LiveControl<TButtonGroup>(this);
        QPainter painter(this);
        const QPalette& colors = palette();
        painter.fillRect(rect(), colors.color(QPalette::Base));
        painter.setPen(colors.color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (group == nullptr) {
            return;
        }
        painter.setClipRect(Inner());
        painter.setFont(font());
        const QColor text =
            colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const int count = group->ItemCount();
        for (int i = 0; i < count; ++i) {
            const TRect r = group->ItemRect(i);
            const QRect box(r.Left, r.Top, r.Width(), r.Height());
            // Only items overlapping the visible area are drawn.
            if (!box.intersects(Inner())) {
                continue;
            }
            QColor face = colors.color(QPalette::Button);
            if (i == pressed && i == hot) {
                face = colors.color(QPalette::Mid);
            } else if (i == hot && isEnabled()) {
                // A hovered face is darkened when light and lightened when dark, e.g. lightness
                // 200 uses darker(110).
                face = face.lightness() > 128 ? face.darker(110) : face.lighter(130);
            }
            painter.fillRect(box.adjusted(1, 1, -1, -1), face);
            painter.setPen(colors.color(QPalette::Mid));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(text);
            const QRect textBox = box.adjusted(4, 0, -4, 0);
            const QString caption = painter.fontMetrics().elidedText(
                ToQString(group->Items(i).Caption), Qt::ElideRight, textBox.width());
            // No Qt::TextShowMnemonic: an "&" is shown as it is.
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             caption);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressed = ItemAt(event->position().toPoint());
            update();
        }
        ControlWidget<QWidget>::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base handler may lead to this widget being deleted; the guard notices and stops
        // before any member is touched.
        QPointer<QWidget> alive(this);
        ControlWidget<QWidget>::mouseReleaseEvent(event);
        if (!alive || event->button() != Qt::LeftButton) {
            return;
        }
        const int index = pressed;
        pressed = -1;
        update();
        auto* group = LiveControl<TButtonGroup>(this);
        // Releasing over another item or outside all items cancels the click; pressed is already
        // cleared either way.
        if (group == nullptr || index < 0 || ItemAt(event->position().toPoint()) != index) {
            return;
        }
        if (group->OnButtonClicked) {
            RunHandler([&] { group->OnButtonClicked(group, index); });
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int index = ItemAt(event->position().toPoint());
        if (index != hot) {
            hot = index;
            update();
        }
        ControlWidget<QWidget>::mouseMoveEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        hot = -1;
        update();
        ControlWidget<QWidget>::leaveEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override {
        if (bar->isVisibleTo(this)) {
            QCoreApplication::sendEvent(bar, event);
        } else {
            // Ignored when there is nothing to scroll, so the event can go on to the parent.
            event->ignore();
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        ControlWidget<QWidget>::resizeEvent(event);
        if (auto* group = LiveControl<TButtonGroup>(this)) {
            group->Relayout();
        }
    }

private:
    int ItemAt(QPoint p) const {
        auto* group = LiveControl<TButtonGroup>(const_cast<ButtonGroupWidget*>(this));
        if (group == nullptr || !Inner().contains(p)) {
            return -1;
        }
        for (int i = 0; i < group->ItemCount(); ++i) {
            const TRect r = group->ItemRect(i);
            // Right and Bottom are exclusive, so a point on the edge two neighbours share belongs
            // to just one of them.
            if (p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom) {
                return i;
            }
        }
        return -1;
    }
};

namespace {

ButtonGroupWidget* Area(const TButtonGroup* group) {
    // The cast holds because the constructor makes the control's widget a ButtonGroupWidget.
    return static_cast<ButtonGroupWidget*>(group->Widget());
}

}  // namespace

TButtonGroup::TButtonGroup(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ButtonGroupWidget>()) {}

const TGrpButtonItem& TButtonGroup::Items(int index) const {
    TStrings::CheckIndex(index, ItemCount());
    return items_[static_cast<std::size_t>(index)];
}

int TButtonGroup::AddItem(const std::string& caption, int imageIndex) {
    items_.push_back(TGrpButtonItem{caption, imageIndex});
    Relayout();
    return ItemCount() - 1;
}

void TButtonGroup::ClearItems() {
    items_.clear();
    // pressed and hot are reset, since their indexes would point past the emptied list.
    Area(this)->pressed = -1;
    Area(this)->hot = -1;
    Relayout();
}

void TButtonGroup::SetButtonSize(int width, int height) {
    // Sizes of at least 1 keep the divisions in Columns and Relayout from dividing by zero.
    buttonWidth_ = std::max(1, width);
    buttonHeight_ = std::max(1, height);
    Relayout();
}

int TButtonGroup::Columns() const {
    return std::max(1, Area(this)->Inner().width() / buttonWidth_);
}

void TButtonGroup::Relayout() {
    ButtonGroupWidget* area = Area(this);
    QScrollBar* bar = area->bar;
    const QRect whole =
        area->rect().adjusted(ButtonGroupWidget::kFrame, ButtonGroupWidget::kFrame,
                              -ButtonGroupWidget::kFrame, -ButtonGroupWidget::kFrame);
    const int barWidth = bar->sizeHint().width();
    // The bar is wanted when the rows do not fit the height in the columns
    // that fit the whole width; it then takes its width from the buttons.
    auto rowsIn = [&](int width) {
        const int columns = std::max(1, width / buttonWidth_);
        return (ItemCount() + columns - 1) / columns;
    };
    // Example: a 100x50 area inside the frame with 24x24 buttons and 10 items has 4 columns and 3
    // rows, 72 pixels, more than 50, so the bar is needed.
    const bool needed = rowsIn(whole.width()) * buttonHeight_ > whole.height();
    // The bar is placed before it is shown or hidden, so Inner, used next, subtracts its width
    // only when it is visible.
    bar->setGeometry(whole.right() + 1 - barWidth, whole.top(), barWidth, whole.height());
    bar->setVisible(needed);
    // Rows are counted again in the width left beside the bar: with a 16-pixel bar the example
    // keeps 84 pixels, 3 columns and 4 rows, so the range is 96 - 50 = 46.
    const int rows = rowsIn(area->Inner().width());
    bar->setRange(0, std::max(0, rows * buttonHeight_ - whole.height()));
    bar->setPageStep(std::max(1, whole.height()));
    bar->setSingleStep(buttonHeight_);
    area->update();
}

TRect TButtonGroup::ItemRect(int index) const {
    if (index < 0 || index >= ItemCount()) {
        return TRect{};
    }
    const QRect inner = Area(this)->Inner();
    const int columns = Columns();
    const int left = inner.left() + (index % columns) * buttonWidth_;
    const int top = inner.top() + (index / columns) * buttonHeight_ - Area(this)->bar->value();
    return TRect{left, top, left + buttonWidth_, top + buttonHeight_};
}

void TButtonGroup::ScrollIntoView(int index) {
    if (index < 0 || index >= ItemCount()) {
        return;
    }
    ButtonGroupWidget* area = Area(this);
    // top is in unscrolled content pixels, the same scale as the bar's value.
    const int top = (index / Columns()) * buttonHeight_;
    const int height = area->Inner().height();
    QScrollBar* bar = area->bar;
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (top + buttonHeight_ > bar->value() + height) {
        bar->setValue(top + buttonHeight_ - height);
    }
}

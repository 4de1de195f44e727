/*
 * Binds the framework's control classes to Qt widgets. Each TControl wraps one QWidget, reads its
 * geometry straight from that widget, and pushes caption, font, colour, hint and visibility into
 * it. TWinControl keeps the list of child controls that parenting and alignment use. Qt mouse
 * events reach ControlEvents, which find the live control through its HostLink, translate buttons
 * and modifiers into TMouseButton and TShiftState, and run the matching On handler; a left press
 * and release inside the widget becomes OnClick. Designed bounds are scaled from 96 pixels per
 * inch to the parent form's density before they reach the widget.
 */
#include "vcl/Controls.h"

#include <QCursor>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "vcl/ControlWidget.h"
#include "vcl/Forms.h"

namespace {

// A form owns its controls directly. A control inside another container takes that container's
// owner, so everything nested under a form-owned container ends up owned by the same component. No
// parent means no owner.
TComponent* OwnerFor(TWinControl* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<TForm*>(parent) != nullptr) {
        return parent;
    }
    return parent->Owner();
}

// Any button other than right or middle, including extra buttons and no button, is reported as
// mbLeft.
TMouseButton ButtonOf(const QMouseEvent* event) {
    switch (event->button()) {
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

}  // namespace

// Maps Qt's Shift, Alt and Control modifiers to ssShift, ssAlt and ssCtrl; other modifiers such as
// Meta are ignored.
TShiftState KeyShiftOf(const QInputEvent* event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) {
        shift |= ssShift;
    }
    if (mods & Qt::AltModifier) {
        shift |= ssAlt;
    }
    if (mods & Qt::ControlModifier) {
        shift |= ssCtrl;
    }
    return shift;
}

TShiftState ShiftOf(const QSinglePointEvent* event) {
    TShiftState shift = KeyShiftOf(event);
    // On a release, buttons() no longer holds the button just released, so button() is added to
    // keep that button in the state the handler sees.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    if (buttons & Qt::LeftButton) {
        shift |= ssLeft;
    }
    if (buttons & Qt::RightButton) {
        shift |= ssRight;
    }
    if (buttons & Qt::MiddleButton) {
        shift |= ssMiddle;
    }
    return shift;
}

int ScaleDesignValue(int value, int pixelsPerInch) {
    // The product is taken in 64 bits so large values at high densities do not overflow int.
    const long long product = static_cast<long long>(value) * pixelsPerInch;
    // Rounds half away from zero, symmetrically for negatives: 5 at 144 ppi is 720/96 = 7.5, and
    // (720+48)/96 gives 8, while -5 gives -8; 100 at 120 ppi gives 12048/96 = 125.
    return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

// ---------------------------------------------------------------- events

void ControlEvents::MouseDown(QWidget*, HostLink* link, QMouseEvent* event) {
    // Each event handler first resolves the control through the link and does nothing when none is
    // found.
    TControl* control = LiveControl<TControl>(link);
    if (control == nullptr) {
        return;
    }
    // Only a left press arms the click that MouseUp may report; a press with any other button
    // disarms it.
    control->pressedInside_ = event->button() == Qt::LeftButton;
    if (control->OnMouseDown) {
        const QPoint p = event->position().toPoint();
        RunHandler(
            [&] { control->OnMouseDown(control, ButtonOf(event), ShiftOf(event), p.x(), p.y()); });
    }
}

void ControlEvents::MouseUp(QWidget* widget, HostLink* link, QMouseEvent* event) {
    TControl* control = LiveControl<TControl>(link);
    if (control == nullptr) {
        return;
    }
    const QPoint p = event->position().toPoint();
    // The click is decided before OnMouseUp runs, from the armed press and whether the release
    // point is still inside the widget's rectangle. Controls that report their own clicks opt out
    // through ClicksOnMouseRelease.
    const bool click = control->pressedInside_ && event->button() == Qt::LeftButton &&
                       widget->rect().contains(p) && control->ClicksOnMouseRelease();
    control->pressedInside_ = false;
    // OnMouseUp may destroy the widget or the control, so the guarded pointer and the link are
    // checked again before OnClick touches either.
    QPointer<QWidget> alive(widget);
    if (control->OnMouseUp) {
        RunHandler(
            [&] { control->OnMouseUp(control, ButtonOf(event), ShiftOf(event), p.x(), p.y()); });
    }
    if (click && alive && link->Live() && control->OnClick) {
        RunHandler([&] { control->OnClick(control); });
    }
}

void ControlEvents::MouseMove(HostLink* link, QMouseEvent* event) {
    TControl* control = LiveControl<TControl>(link);
    if (control != nullptr && control->OnMouseMove) {
        const QPoint p = event->position().toPoint();
        RunHandler([&] { control->OnMouseMove(control, ShiftOf(event), p.x(), p.y()); });
    }
}

void ControlEvents::DoubleClick(HostLink* link, QMouseEvent* event) {
    TControl* control = LiveControl<TControl>(link);
    if (control == nullptr) {
        return;
    }
    // Clearing the armed press means the release that follows a double click produces no extra
    // OnClick. OnDblClick fires only for the left button.
    control->pressedInside_ = false;
    if (event->button() == Qt::LeftButton && control->OnDblClick) {
        RunHandler([&] { control->OnDblClick(control); });
    }
}

void ControlEvents::Enter(HostLink* link) {
    TControl* control = LiveControl<TControl>(link);
    if (control != nullptr && control->OnMouseEnter) {
        RunHandler([&] { control->OnMouseEnter(control); });
    }
}

void ControlEvents::Leave(HostLink* link) {
    TControl* control = LiveControl<TControl>(link);
    if (control != nullptr && control->OnMouseLeave) {
        RunHandler([&] { control->OnMouseLeave(control); });
    }
}

void ControlEvents::Resized(HostLink* link) {
    // Only container controls lay out children, so resizing any other control does nothing here.
    if (auto* control = dynamic_cast<TWinControl*>(LiveControl<TControl>(link))) {
        control->AlignControls();
    }
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TWinControl* parent, WidgetParts parts)
    : TControl(OwnerFor(parent), parent, parts) {}

// The widget pointer is stored before SetParent runs, because SetParent needs it to reparent and
// show the widget.
TControl::TControl(TComponent* owner, TWinControl* parent, WidgetParts parts)
    : TComponent(owner, Attached{}), widget_(parts.widget) {
    AttachObject(parts.widget, parts.link);
    if (parent != nullptr) {
        SetParent(parent);
    }
}

// Removes this control from the parent's child list so AlignControls and Controls() never see a
// destroyed control. A parent destroyed first clears parent_ in its own destructor instead.
TControl::~TControl() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TControl::SetParent(TWinControl* parent) {
    // Setting the same parent again is a no-op, so repeated calls do not add a second entry to
    // controls_.
    if (parent == parent_) {
        return;
    }
    if (parent_ != nullptr) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    // Without an attached object only parent_ changes; the widget and the new parent's child list
    // are left untouched.
    if (Object() == nullptr) {
        return;
    }
    widget_->setParent(parent != nullptr ? parent->Widget() : nullptr);
    if (parent != nullptr) {
        parent->controls_.push_back(this);
        // Qt hides a widget when it gets a new parent, so the stored visibility is applied again.
        widget_->setVisible(visible_);
        // A new aligned child changes how the parent's client area is shared, so the parent lays
        // out again.
        if (align_ != alNone) {
            parent->AlignControls();
        }
    }
}

// Sets only the framework's parent link and child list, for a widget that already sits where it
// belongs in Qt's tree.
void TControl::AdoptParent(TWinControl* parent) {
    parent_ = parent;
    parent->controls_.push_back(this);
}

// Walks up the parent chain starting with the control itself, so a form returns itself.
TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control != nullptr) {
        if (auto* form = dynamic_cast<const TForm*>(control)) {
            return const_cast<TForm*>(form);
        }
        control = control->parent_;
    }
    return nullptr;
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}
// Client size comes from the contents rectangle, which excludes frame margins, so it can be
// smaller than Width and Height.
int TControl::ClientWidth() const {
    return widget_->contentsRect().width();
}
int TControl::ClientHeight() const {
    return widget_->contentsRect().height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes are clamped to zero before they reach Qt.
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetDesignBounds(int left, int top, int width, int height) {
    const TForm* form = ParentForm();
    // Without a form the density is 96, which leaves the values unchanged. The control must
    // already be on its form for scaling to apply.
    const int ppi = form != nullptr ? form->PixelsPerInch() : 96;
    SetBounds(ScaleDesignValue(left, ppi), ScaleDesignValue(top, ppi), ScaleDesignValue(width, ppi),
              ScaleDesignValue(height, ppi));
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_ != nullptr) {
        parent_->AlignControls();
    }
}

bool TControl::Visible() const {
    return visible_;
}

// An unparented control only records the flag; SetParent applies it when the control is placed.
void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (parent_ != nullptr) {
        widget_->setVisible(visible);
        if (align_ != alNone) {
            parent_->AlignControls();
        }
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    widget_->setEnabled(enabled);
}

void TControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    ApplyCaption();
}

// The base control keeps the caption only in caption_; derived controls override this to display
// it.
void TControl::ApplyCaption() {}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    // The tooltip is set only while ShowHint is on. SetShowHint re-applies the stored hint, so the
    // two setters can be called in either order.
    widget_->setToolTip(showHint_ ? ToQString(hint_) : QString());
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    widget_->setToolTip(showHint_ ? ToQString(hint_) : QString());
}

// The font is created on first use as a copy of the form's font (except on the form itself). From
// then on, every change to it re-applies the font and colours to the widget.
TFont& TControl::Font() {
    if (!font_) {
        font_ = std::make_unique<TFont>();
        const TForm* form = ParentForm();
        if (form != nullptr && form != this) {
            font_->Assign(const_cast<TForm*>(form)->Font());
        }
        font_->OnChange = [this] { ApplyFont(); };
    }
    return *font_;
}

void TControl::ApplyFont() {
    // Runs only once Font() has created font_. A font colour of clWindowText means the style's own
    // colours, so the palette is reset; any other colour is set for plain, editable and button
    // text.
    widget_->setFont(font_->ToQFont());
    QPalette palette = widget_->palette();
    const TColor color = font_->Color();
    if (color == clWindowText) {
        palette = QPalette();
    } else {
        const QColor c = ToQColor(color);
        palette.setColor(QPalette::WindowText, c);
        palette.setColor(QPalette::Text, c);
        palette.setColor(QPalette::ButtonText, c);
    }
    // Resetting the palette would also drop a custom background, so the background is set again
    // here.
    if (color_ != clBtnFace) {
        palette.setColor(QPalette::Window, ToQColor(color_));
    }
    widget_->setPalette(palette);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    // Qt fills the Window role only when auto-fill is on, so auto-fill follows whether a
    // non-default colour is in use.
    widget_->setAutoFillBackground(color != clBtnFace);
    // Once a font exists, ApplyFont rebuilds the whole palette so the font colour is kept.
    if (font_) {
        ApplyFont();
        return;
    }
    QPalette palette = widget_->palette();
    if (color != clBtnFace) {
        palette.setColor(QPalette::Window, ToQColor(color));
    } else {
        palette = QPalette();
    }
    widget_->setPalette(palette);
}

TPoint TControl::ScreenToClient(const TPoint& point) const {
    const QPoint p = widget_->mapFromGlobal(QPoint(point.X, point.Y));
    return TPoint{p.x(), p.y()};
}

TPoint TControl::ClientToScreen(const TPoint& point) const {
    const QPoint p = widget_->mapToGlobal(QPoint(point.X, point.Y));
    return TPoint{p.x(), p.y()};
}

void TControl::Invalidate() {
    widget_->update();
}
void TControl::InvalidateRect(const TRect& r) {
    // Empty or inverted rectangles are ignored rather than passed to Qt.
    if (r.Width() > 0 && r.Height() > 0) {
        widget_->update(r.Left, r.Top, r.Width(), r.Height());
    }
}
void TControl::Repaint() {
    widget_->repaint();
}
void TControl::Click() {
    // Calls the handler directly, not through RunHandler as mouse clicks do.
    if (OnClick) {
        OnClick(this);
    }
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TWinControl* parent, WidgetParts parts) : TControl(parent, parts) {}

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, WidgetParts parts)
    : TControl(owner, parent, parts) {}

// Children are not deleted here. Their parent link is cleared so their later destruction does not
// touch this object's list.
TWinControl::~TWinControl() {
    for (TControl* child : controls_) {
        child->parent_ = nullptr;
    }
    controls_.clear();
}

void TWinControl::SetFocus() {
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return Widget()->hasFocus();
}

void TWinControl::AlignControls() {
    if (Object() == nullptr) {
        return;
    }
    const QRect client = Widget()->contentsRect();
    int left = client.left();
    int top = client.top();
    // QRect's right and bottom edges are inclusive, so one is added to get exclusive edges.
    int right = client.right() + 1;
    int bottom = client.bottom() + 1;
    // Each pass takes children in the order they were added. Top and bottom strips span the full
    // width, left and right strips fill the height left between them, and client takes the rest.
    // Example: a 200x100 client with a 20-high top child, a 10-high bottom child and a 30-wide
    // left child places the left child at (0,20,30,70) and a client child at (30,20,170,70).
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign pass : order) {
        for (TControl* child : controls_) {
            // Hidden children take no space.
            if (child->align_ != pass || !child->visible_) {
                continue;
            }
            switch (pass) {
                case alTop:
                    child->SetBounds(left, top, right - left, child->Height());
                    top += child->Height();
                    break;
                case alBottom:
                    bottom -= child->Height();
                    child->SetBounds(left, bottom, right - left, child->Height());
                    break;
                case alLeft:
                    child->SetBounds(left, top, child->Width(), bottom - top);
                    left += child->Width();
                    break;
                case alRight:
                    right -= child->Width();
                    child->SetBounds(right, top, child->Width(), bottom - top);
                    break;
                case alClient:
                    child->SetBounds(left, top, right - left, bottom - top);
                    break;
                case alNone:
                    break;
            }
        }
    }
}

/*
 * Backs panels, paint boxes, images and timers with Qt objects. Each control gets its own widget
 * subclass. Its paintEvent looks up the control through LiveControl and does nothing when none is
 * returned. A paint box draws into an off-screen bitmap that OnPaint fills on each paint, then
 * copies the asked-for areas to the screen. An image draws its picture's bitmap and repaints when
 * that bitmap reports a change. A timer drives a QTimer when running normally; when deferred, it
 * leaves the QTimer stopped and lets a TickCounter count intervals for TakeDueTicks.
 */
#include "vcl/ExtCtrls.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "vcl/ControlWidget.h"

// ---------------------------------------------------------------- TPanel

namespace {

class PanelWidget : public ControlWidget<QFrame> {
protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        auto* panel = LiveControl<TPanel>(this);
        // With no live panel or an empty caption, only the frame is drawn.
        if (panel == nullptr || panel->Caption().empty()) {
            return;
        }
        QPainter painter(this);
        // A disabled panel takes its text colour from the Disabled palette group, so its caption
        // greys out like other disabled text.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignCenter, ToQString(panel->Caption()));
    }
};

}  // namespace

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, MakeWidget<PanelWidget>()) {
    SetBevelOuter(bvRaised);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    // bvNone removes the frame; any other cut draws a panel frame, raised for bvRaised and sunken
    // otherwise.
    static_cast<QFrame*>(Widget())->setFrameStyle(
        bevel == bvNone ? QFrame::NoFrame
                        : QFrame::Panel | (bevel == bvRaised ? QFrame::Raised : QFrame::Sunken));
}

void TPanel::ApplyCaption() {
    // The caption is drawn in paintEvent, so a new caption needs only a repaint.
    Widget()->update();
}

// ---------------------------------------------------------------- TPaintBox

class PaintBoxWidget : public ControlWidget<QWidget> {
protected:
    void paintEvent(QPaintEvent* event) override {
        auto* box = LiveControl<TPaintBox>(this);
        // OnPaint does not run for a box of zero width or height.
        if (box == nullptr || width() <= 0 || height() <= 0) {
            return;
        }
        TBitmap& surface = *box->surface_;
        // Sizing on every paint keeps the surface matched to the widget after resizes.
        surface.SetSize(width(), height());
        const TWinControl* parent = box->Parent();
        // A box without a parent starts from clBtnFace.
        surface.BeginSurface(parent != nullptr ? parent->Color() : clBtnFace);
        if (box->OnPaint) {
            // The handler may delete the widget or release the box. QPointer catches the first
            // case and Live() the second, and either one ends the paint before the surface is used
            // again.
            QPointer<QWidget> alive(this);
            RunHandler([box] { box->OnPaint(box); });
            if (!alive || !Live()) {
                return;
            }
        }
        // Only the areas asked for: a program that knows what changed in its
        // picture repaints just that (TControl::InvalidateRect). Each is
        // copied clipped to itself: under a clip of several areas Qt copies
        // row by row, spread over threads of its own.
        QPainter painter(this);
        // std::as_const selects the const Image() overload, as the picture is only read here.
        const QImage& picture = std::as_const(surface).Image();
        for (const QRect& area : event->region()) {
            painter.setClipRect(area);
            painter.drawImage(area, picture, area);
        }
        painter.end();
        surface.EndSurface();
    }
};

TPaintBox::TPaintBox(TWinControl* parent)
    : TControl(parent, MakeWidget<PaintBoxWidget>()), surface_(std::make_unique<TBitmap>()) {
    // Every pixel is painted each time: nothing beneath needs painting first.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TPaintBox::~TPaintBox() = default;

TCanvas* TPaintBox::Canvas() {
    // The surface is sized to the box before it is handed out, so drawing outside OnPaint lands on
    // a picture of the current size.
    surface_->SetSize(Width(), Height());
    return surface_->Canvas();
}

// ---------------------------------------------------------------- TImage

TPicture::TPicture() = default;

class ImageWidget : public ControlWidget<QWidget> {
protected:
    void paintEvent(QPaintEvent*) override {
        auto* image = LiveControl<TImage>(this);
        if (image == nullptr || image->picture_->Bitmap().Empty()) {
            return;
        }
        const QImage& picture = image->picture_->Bitmap().Image();
        QPainter painter(this);
        // The bitmap is drawn unscaled from the top-left; whatever lies beyond the widget is
        // clipped.
        painter.drawImage(QPoint(0, 0), picture);
    }
};

TImage::TImage(TWinControl* parent)
    : TControl(parent, MakeWidget<ImageWidget>()), picture_(std::make_unique<TPicture>()) {
    QWidget* widget = Widget();
    // The callback captures the widget, not the image, and the destructor clears it before
    // picture_ is destroyed.
    picture_->Bitmap().OnChange = [widget] { widget->update(); };
}

TImage::~TImage() {
    picture_->Bitmap().OnChange = nullptr;
}

TCanvas* TImage::Canvas() {
    TBitmap& bitmap = picture_->Bitmap();
    if (bitmap.Empty()) {
        // Only an empty bitmap is sized. A loaded picture, or one already drawn on, keeps its size
        // even if the image is resized later.
        bitmap.SetSize(Width(), Height());
    }
    return bitmap.Canvas();
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner, Attached{}) {
    // The QTimer takes the owner's object as its Qt parent, so Qt deletes it with that object;
    // with no owner it has no parent.
    auto* timer = new Host<QTimer>(owner != nullptr ? owner->Object() : nullptr);
    AttachObject(timer, timer);
    timer_ = timer;
    // A coarse timer trades exact timing for fewer wakeups.
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        // A tick that arrives after the component is released is dropped.
        if (!timer->Live()) {
            return;
        }
        auto* self = static_cast<TTimer*>(timer->component);
        if (self->OnTimer) {
            RunHandler([self] { self->OnTimer(self); });
        }
    });
    // With the defaults (enabled, 1000 ms, not deferred), the QTimer starts at once.
    Update();
}

// Setting a property to the value it has changes nothing: a running timer
// goes on with its interval. A new value starts the interval afresh; so
// does switching the timer off and on again.
void TTimer::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        Update();
    }
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds != interval_) {
        interval_ = milliseconds;
        Update();
    }
}

void TTimer::SetDeferred(bool deferred) {
    if (deferred != deferred_) {
        deferred_ = deferred;
        Update();
    }
}

std::uint64_t TTimer::TakeDueTicks() {
    return ticks_.Take(TickCounter::Clock::now());
}

void TTimer::Update() {
    // With no object there is no QTimer to drive, and the tick counter is left as it was.
    if (Object() == nullptr) {
        return;
    }
    // Stopping first makes every Update start the interval afresh from now.
    timer_->stop();
    const bool running = enabled_ && interval_ > 0;
    // An interval of 0 counts as stopped. For example, when enabled, deferred and set to 50 ms,
    // the QTimer stays stopped and the counter is told to count; 180 ms later TakeDueTicks answers
    // 3.
    ticks_.Restart(TickCounter::Clock::now(), interval_, running && deferred_);
    if (running && !deferred_) {
        timer_->start(static_cast<int>(interval_));
    }
}

/*
 * The scroll box's widget hands vertical wheel turns to OnMouseWheel and accepts the event only
 * when the handler set Handled.
 */
#include "vcl/ScrollBox.h"

#include <QWheelEvent>

#include "vcl/ControlWidget.h"

namespace {

class ScrollBoxWidget : public ControlWidget<QWidget> {
protected:
    // Only the vertical wheel: a sideways tilt is no wheel turn here.
    void wheelEvent(QWheelEvent* event) override {
        auto* box = LiveControl<TScrollBox>(this);
        const int delta = event->angleDelta().y();
        // With no live control or no vertical delta, the base handler ignores the event, so Qt
        // passes it on to the parent.
        if (box == nullptr || delta == 0) {
            QWidget::wheelEvent(event);
            return;
        }
        bool handled = false;
        if (box->OnMouseWheel) {
            const QPoint at = event->globalPosition().toPoint();
            RunHandler([&] {
                box->OnMouseWheel(box, ShiftOf(event), delta, TPoint{at.x(), at.y()}, handled);
            });
        }
        event->setAccepted(handled);
    }
};

}  // namespace

TScrollBox::TScrollBox(TWinControl* parent) : TWinControl(parent, MakeWidget<ScrollBoxWidget>()) {}

TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, MakeWidget<ScrollBoxWidget>()) {}

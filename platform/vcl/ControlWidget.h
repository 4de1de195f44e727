#pragma once
// Inside the form layer only: the widget behind every control, with the
// framework's mouse events and the alignment of child controls.

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include "vcl/ControlHost.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

struct ControlEvents {
    static void MouseDown(QWidget* widget, HostLink* link, QMouseEvent* event);
    static void MouseUp(QWidget* widget, HostLink* link, QMouseEvent* event);
    static void MouseMove(HostLink* link, QMouseEvent* event);
    static void DoubleClick(HostLink* link, QMouseEvent* event);
    static void Enter(HostLink* link);
    static void Leave(HostLink* link);
    static void Resized(HostLink* link);
};

// The modifier keys held during a key, mouse or wheel event.
TShiftState KeyShiftOf(const QInputEvent* event);

// The keys and mouse buttons held during a mouse or wheel event.
TShiftState ShiftOf(const QSinglePointEvent* event);

// The control behind a link, while its handlers may run.
template <class T>
T* LiveControl(HostLink* link) {
    return link->Live() ? static_cast<T*>(link->component) : nullptr;
}

template <class Base>
class ControlWidget : public Host<Base> {
public:
    template <class... Args>
    explicit ControlWidget(Args&&... args) : Host<Base>(std::forward<Args>(args)...) {}

protected:
    // A handler may destroy the control (and this widget) it was called for;
    // the base class is then left alone.
    void mousePressEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        ControlEvents::MouseDown(this, this, event);
        if (alive) {
            Base::mousePressEvent(event);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        ControlEvents::MouseUp(this, this, event);
        if (alive) {
            Base::mouseReleaseEvent(event);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        ControlEvents::DoubleClick(this, event);
        if (alive) {
            Base::mouseDoubleClickEvent(event);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        ControlEvents::MouseMove(this, event);
        if (alive) {
            Base::mouseMoveEvent(event);
        }
    }
    void enterEvent(QEnterEvent* event) override {
        Base::enterEvent(event);
        ControlEvents::Enter(this);
    }
    void leaveEvent(QEvent* event) override {
        Base::leaveEvent(event);
        ControlEvents::Leave(this);
    }
    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        ControlEvents::Resized(this);
    }
};

// Whether a focus event is the framework's enter or exit: the focus moving
// between controls of one window. A popup, a dialog or another window taking
// the focus is none, as the control still has it once that is gone.
inline bool IsFocusChangeInWindow(const QWidget* widget, const QFocusEvent* event) {
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        return false;
    }
    if (event->gotFocus()) {
        return true;
    }
    // Qt names the new focus widget before it tells the old one.
    const QWidget* next = QApplication::focusWidget();
    return next != nullptr && next->window() == widget->window();
}

// Runs a control's enter or exit handler for a focus event, when the event
// is one (see above).
template <class T>
void ReportFocusChange(HostLink* link, const QWidget* widget, const QFocusEvent* event,
                       TNotifyEvent T::*handler) {
    if (!IsFocusChangeInWindow(widget, event)) {
        return;
    }
    if (auto* self = LiveControl<T>(link); self != nullptr && self->*handler) {
        RunHandler([self, handler] { (self->*handler)(self); });
    }
}

inline Qt::Alignment HorizontalAlignment(TAlignment alignment) {
    return alignment == taCenter         ? Qt::AlignHCenter
           : alignment == taRightJustify ? Qt::AlignRight
                                         : Qt::AlignLeft;
}

// Marks a change the layer makes in code, which must not reach the handlers
// that report the user's changes.
struct InCode {
    explicit InCode(int& counter) : counter_(counter) { ++counter_; }
    ~InCode() { --counter_; }
    InCode(const InCode&) = delete;
    InCode& operator=(const InCode&) = delete;
    int& counter_;
};

template <class W, class... Args>
WidgetParts MakeWidget(Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)...);
    return WidgetParts{widget, widget};
}

inline QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text) {
    return text.toStdString();
}

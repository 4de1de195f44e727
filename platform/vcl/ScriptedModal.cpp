/*
 * Each ScriptedModal request appends a Shown record to log_ and runs Showing(), which handles
 * pending messages and one queued WhileShown action. It then answers from the front of its own
 * queue, or gives the cancel-like default when that queue is empty. Each kind has its own queue,
 * so a file dialog never uses up a box answer. The free functions below drive widgets with mouse
 * and wheel events sent directly with sendEvent, not posted.
 */
#include "vcl/ScriptedModal.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win/Messages.h"

// Installation happens in the initialiser, so previous_ is whatever was installed just before;
// instances must be destroyed in reverse order of creation for each to put back the right service.
ScriptedModal::ScriptedModal() : previous_(SetModalService(this)) {}

ScriptedModal::~ScriptedModal() {
    SetModalService(previous_);
}

void ScriptedModal::AnswerBox(int button) {
    // The flags are ignored: the same button comes back whatever buttons the box has.
    boxes_.push_back([button](unsigned) { return button; });
}
void ScriptedModal::AnswerBoxWithKey(BoxKey key) {
    // The key is resolved against the flags of the box that uses this answer.
    boxes_.push_back([key](unsigned flags) { return BoxAnswerTo(key, flags); });
}
void ScriptedModal::AnswerFile(const std::string& path) {
    files_.push_back(path);
}
void ScriptedModal::AnswerColor(TColor color) {
    colors_.emplace_back(true, color);
}
void ScriptedModal::CancelColor() {
    colors_.emplace_back(false, 0);
}
void ScriptedModal::AnswerForm(std::function<void(TForm&)> action) {
    forms_.push_back(std::move(action));
}
void ScriptedModal::AnswerMenu(int item) {
    menus_.push_back(item);
}
void ScriptedModal::WhileShown(std::function<void()> action) {
    whileShown_.push_back(std::move(action));
}

std::vector<std::string> ScriptedModal::BoxTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : log_) {
        if (shown.What == Shown::Box) {
            texts.push_back(shown.BoxRequest.Text);
        }
    }
    return texts;
}

void ScriptedModal::Showing() {
    // Posted messages are handled first, so the WhileShown action sees their effects; each shown
    // dialog uses at most one action.
    ProcessMessages();
    if (!whileShown_.empty()) {
        auto action = std::move(whileShown_.front());
        whileShown_.pop_front();
        action();
    }
}

int ScriptedModal::MessageBox(const MessageBoxRequest& request) {
    Shown shown;
    shown.What = Shown::Box;
    shown.BoxRequest = request;
    // The snapshot is taken before this box's own text is pushed, so a box opened from a
    // WhileShown action lists this one, but this one does not list itself.
    shown.OpenBoxes = openBoxes_;
    log_.push_back(shown);
    openBoxes_.push_back(request.Text);
    Showing();
    openBoxes_.pop_back();
    if (!boxes_.empty()) {
        const auto answer = std::move(boxes_.front());
        boxes_.pop_front();
        return answer(request.Flags);
    }
    // No answer left: the Escape answer, e.g. IDNO for MB_YESNO.
    return BoxAnswerTo(BoxKey::Escape, request.Flags);
}

bool ScriptedModal::FileDialog(const FileDialogRequest& request, std::string& fileName) {
    Shown shown;
    shown.What = Shown::File;
    shown.FileRequest = request;
    log_.push_back(shown);
    Showing();
    if (files_.empty()) {
        return false;
    }
    const std::string path = files_.front();
    files_.pop_front();
    // An empty scripted path cancels, leaving fileName unwritten.
    if (path.empty()) {
        return false;
    }
    fileName = path;
    return true;
}

bool ScriptedModal::ColorDialog(TColor& color) {
    Shown shown;
    shown.What = Shown::Color;
    shown.InitialColor = color;
    log_.push_back(shown);
    Showing();
    if (colors_.empty()) {
        return false;
    }
    const auto answer = colors_.front();
    colors_.pop_front();
    if (answer.first) {
        color = answer.second;
    }
    return answer.first;
}

int ScriptedModal::ShowModal(TForm& form) {
    Shown shown;
    shown.What = Shown::Form;
    shown.ShownForm = &form;
    shown.FormCaption = form.Caption();
    log_.push_back(shown);
    // The form stays modal while the callback handles messages and runs one scripted action; the
    // result comes from ShowModalWhile.
    return form.ShowModalWhile([&] {
        Showing();
        if (!forms_.empty()) {
            auto action = std::move(forms_.front());
            forms_.pop_front();
            action(form);
        }
    });
}

int ScriptedModal::PopupMenu(TPopupMenu& menu, int x, int y) {
    Shown shown;
    shown.What = Shown::Menu;
    shown.ShownMenu = &menu;
    shown.MenuAt = TPoint{x, y};
    log_.push_back(shown);
    Showing();
    if (menus_.empty()) {
        // An empty queue closes the menu without a choice; an answer is returned unchecked, and
        // TPopupMenu::Popup drops an index out of range.
        return -1;
    }
    const int answer = menus_.front();
    menus_.pop_front();
    return answer;
}

namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if ((shift & ssShift) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((shift & ssCtrl) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((shift & ssAlt) != 0) {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

// Sends mouse events of one button to the widget under a point of the
// control, as the window system would, with the cursor moved there.
void SendMouse(TControl& control, int x, int y, Qt::MouseButton button, TShiftState shift,
               std::initializer_list<QEvent::Type> events) {
    QWidget* top = control.Widget();
    // childAt gives the deepest visible child under the point, so the events go where a real click
    // would land, with coordinates mapped into that widget.
    QWidget* inner = top->childAt(QPoint(x, y));
    QWidget* target = inner != nullptr ? inner : top;
    const QPointF local = target->mapFrom(top, QPointF(x, y));
    const QPointF global = top->mapToGlobal(QPointF(x, y));
    // Moving the real cursor lets code that reads QCursor::pos during the events see the clicked
    // point.
    QCursor::setPos(global.toPoint());
    QPointer<QWidget> alive(target);
    for (QEvent::Type type : events) {
        // A handler may delete the target, e.g. a press that closes a form; the remaining events
        // are then dropped.
        if (!alive) {
            return;
        }
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, local, global, button, down ? button : Qt::NoButton,
                          ModifiersOf(shift));
        QCoreApplication::sendEvent(target, &event);
    }
}

}  // namespace

void ClickAt(TControl& control, int x, int y, TMouseButton button, TShiftState shift) {
    const Qt::MouseButton qtButton = button == mbRight    ? Qt::RightButton
                                     : button == mbMiddle ? Qt::MiddleButton
                                                          : Qt::LeftButton;
    SendMouse(control, x, y, qtButton, shift,
              {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

void DoubleClickAt(TControl& control, int x, int y, TShiftState shift) {
    // The order matches how Qt delivers a real double click, so handlers that count presses see
    // the same sequence.
    SendMouse(control, x, y, Qt::LeftButton, shift,
              {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
               QEvent::MouseButtonRelease});
}

bool CanBeClicked(const TControl& control) {
    QWidget* widget = control.Widget();
    QWidget* window = widget->window();
    if (!widget->isVisible()) {
        return false;
    }
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    if (!window->rect().contains(middle)) {
        return false;
    }
    // The deepest widget there must be the control's own or one inside it.
    for (QWidget* hit = window->childAt(middle); hit != nullptr; hit = hit->parentWidget()) {
        if (hit == widget) {
            return true;
        }
    }
    return false;
}

bool WheelAt(TControl& control, int x, int y, int delta, TShiftState shift) {
    const Qt::KeyboardModifiers modifiers = ModifiersOf(shift);
    QWidget* widget = control.Widget();
    const QPointF global = widget->mapToGlobal(QPointF(x, y));
    // Events sent from code are not passed on by Qt itself.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // Each widget gets its own event with the position mapped into it; a wheelEvent that
        // ignores the event leaves it unaccepted, and the walk moves on to the parent.
        QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QPointer<QWidget> alive(w);
        QCoreApplication::sendEvent(w, &event);
        if (event.isAccepted()) {
            return true;
        }
        // The walk stops at the top-level window, and it stops before reading the parent when the
        // handler deleted the widget.
        if (!alive || w->isWindow()) {
            break;
        }
    }
    return false;
}

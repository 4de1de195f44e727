#include "vcl/ScriptedModal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win/Messages.h"

ScriptedModal::ScriptedModal() : previous_(SetModalService(this)) {}

ScriptedModal::~ScriptedModal() {
    SetModalService(previous_);
}

void ScriptedModal::AnswerBox(int button) {
    boxes_.push_back(button);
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
    shown.OpenBoxes = openBoxes_;
    log_.push_back(shown);
    openBoxes_.push_back(request.Text);
    Showing();
    openBoxes_.pop_back();
    if (!boxes_.empty()) {
        const int answer = boxes_.front();
        boxes_.pop_front();
        return answer;
    }
    switch (request.Flags & MB_BUTTON_MASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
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
    form.SetModalResult(mrNone);
    form.Show();
    Showing();
    if (!forms_.empty()) {
        auto action = std::move(forms_.front());
        forms_.pop_front();
        action(form);
    }
    form.Hide();
    return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}

void ClickAt(TControl& control, int x, int y, TMouseButton button) {
    QWidget* widget = control.Widget();
    const Qt::MouseButton qtButton = button == mbRight    ? Qt::RightButton
                                     : button == mbMiddle ? Qt::MiddleButton
                                                          : Qt::LeftButton;
    const QPointF local(x, y);
    const QPointF global = widget->mapToGlobal(local);
    QPointer<QWidget> alive(widget);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, qtButton, qtButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, qtButton, Qt::NoButton,
                        Qt::NoModifier);
    if (alive) {
        QCoreApplication::sendEvent(widget, &release);
    }
}

/*
 * Implements the single-line edit on a QLineEdit subclass that routes each key press through the
 * control's handlers before the line edit sees it. OnKeyDown runs first, then the form's default
 * button for Enter, then OnKeyPress, which may drop or replace the character. Text changes reach
 * OnChange through a Qt signal, and the field's text serves as the caption.
 */
#include "vcl/Edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "vcl/ControlWidget.h"
#include "vcl/Forms.h"

namespace {

class EditWidget : public ControlWidget<QLineEdit> {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Any handler may destroy the widget or the control, so both are checked after each
        // handler before the event goes on.
        QPointer<QWidget> alive(this);
        auto* self = LiveControl<TEdit>(this);
        if (self == nullptr) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // key is captured by reference, so an OnKeyDown handler that sets it to 0 swallows the
        // key.
        std::uint16_t key = VirtualKey(event);
        if (key != 0 && self->OnKeyDown) {
            RunHandler([&] { self->OnKeyDown(self, key, KeyShiftOf(event)); });
            if (!alive || LiveControl<TEdit>(this) == nullptr) {
                return;
            }
            if (key == 0) {
                return;
            }
        }
        // Enter goes to the form's default button before the key filter
        // sees it, as a dialog key.
        if (key == VK_RETURN) {
            TForm* form = self->ParentForm();
            bool pressed = false;
            // When the form pressed a default button, Enter is consumed and never reaches
            // OnKeyPress or the field.
            RunHandler([&] { pressed = form != nullptr && form->PressDefaultButton(); });
            if (pressed || !alive || LiveControl<TEdit>(this) == nullptr) {
                return;
            }
        }
        char typed = TypedChar(event);
        if (typed != 0 && self->OnKeyPress) {
            char changed = typed;
            RunHandler([&] { self->OnKeyPress(self, changed); });
            if (!alive || LiveControl<TEdit>(this) == nullptr) {
                return;
            }
            if (changed == 0) {
                return;
            }
            // A printable replacement is inserted in place of the original character. A
            // replacement below space lets the original key through unchanged.
            if (changed != typed && changed >= 0x20) {
                insert(QString(QChar(changed)));
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        ReportFocusChange(this, this, event, &TEdit::OnEnter);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        ReportFocusChange(this, this, event, &TEdit::OnExit);
    }

private:
    static std::uint16_t VirtualKey(const QKeyEvent* event) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return VK_RETURN;
            case Qt::Key_Backspace:
                return VK_BACK;
            case Qt::Key_Escape:
                return VK_ESCAPE;
            case Qt::Key_Tab:
                return VK_TAB;
            default:
                break;
        }
        const int key = event->key();
        // Digits and letters are returned as their own codes; other keys give 0 and skip
        // OnKeyDown.
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
            return static_cast<std::uint16_t>(key);
        }
        return 0;
    }
    static char TypedChar(const QKeyEvent* event) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return '\r';
            case Qt::Key_Backspace:
                return '\b';
            default:
                break;
        }
        const QString text = event->text();
        if (text.size() != 1) {
            return 0;
        }
        const char16_t c = text.at(0).unicode();
        // Control characters other than the two above and characters beyond
        // ASCII reach the field without the filter, as nothing filters them.
        return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : 0;
    }
};

QLineEdit* Line(const TEdit* edit) {
    return static_cast<QLineEdit*>(edit->Widget());
}

}  // namespace

TEdit::TEdit(TWinControl* parent) : TWinControl(parent, MakeWidget<EditWidget>()) {
    auto* line = static_cast<EditWidget*>(Widget());
    // The line edit is also the connection's context object, so the connection ends with the
    // widget.
    QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString&) {
        auto* self = LiveControl<TEdit>(line);
        if (self != nullptr && self->OnChange) {
            RunHandler([self] { self->OnChange(self); });
        }
    });
}

void TEdit::SetText(const std::string& text) {
    SetCaption(text);
}

void TEdit::ApplyCaption() {
    QLineEdit* line = Line(this);
    const QString text = ToQString(Caption());
    // Skips setText when the text already matches, leaving the cursor and selection alone.
    if (line->text() != text) {
        line->setText(text);
    }
}

// Reads the widget, so text the user typed is included, not only the last caption set.
std::string TEdit::GetText() const {
    return FromQString(Line(this)->text());
}

int TEdit::MaxLength() const {
    const int length = Line(this)->maxLength();
    // 32767 is QLineEdit's default limit and is reported as 0. SetMaxLength maps 0 or less back to
    // it, so 0 means no limit set.
    return length == 32767 ? 0 : length;
}

void TEdit::SetMaxLength(int length) {
    Line(this)->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetReadOnly(bool readOnly) {
    Line(this)->setReadOnly(readOnly);
}

void TEdit::SetAlignment(TAlignment alignment) {
    Line(this)->setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

void TEdit::SelectAll() {
    Line(this)->selectAll();
}

std::string TEdit::UnselectedText() const {
    const QLineEdit* line = Line(this);
    QString text = line->text();
    if (line->hasSelectedText()) {
        // Removes the selected span, giving the text as it would be if typing replaced the
        // selection.
        text.remove(line->selectionStart(), line->selectionLength());
    }
    return FromQString(text);
}

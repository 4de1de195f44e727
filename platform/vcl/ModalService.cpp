/*
 * Routes every modal interaction through Modal(), which returns the service installed with
 * SetModalService or, while none is, one function-static QtModal. QtModal turns each request into
 * the matching Qt dialog, parented to DialogParent(), and runs its exec loop. It then maps Qt's
 * result back to the framework's IDs, paths and colours. BoxAnswerTo is shared with the scripted
 * answerer, so Enter and Escape give the same answer in both.
 */
#include "vcl/ModalService.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "vcl/ControlWidget.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// Parents dialogs to the active window, else to the main form if it is visible; a null parent
// leaves the dialog a top-level window of its own.
QWidget* DialogParent() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    TForm* main = Application->MainForm();
    return main != nullptr && main->Visible() ? main->Widget() : nullptr;
}

// "*.orv" also finds "FIRMWARE.ORV": the patterns were made for a file system
// that ignores letter case.
QString AnyCase(const std::string& pattern) {
    QString result;
    for (QChar c : ToQString(pattern)) {
        // A letter with no case, whose lower and upper forms agree, stays as it is; e.g. "*.orv"
        // becomes "*.[oO][rR][vV]".
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else if (c == QLatin1Char(';')) {
            // Qt separates the patterns of one name filter with spaces, so "*.a;*.b" becomes
            // "*.[aA] *.[bB]".
            result += QLatin1Char(' ');
        } else {
            result += c;
        }
    }
    return result;
}

// Any other answer, IDOK included, maps to the OK button.
QMessageBox::StandardButton QtButton(int answer) {
    switch (answer) {
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        case IDCANCEL:
            return QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

// Qt's dialogs, each in its own message loop, in which posted messages,
// timers and input go on.
class QtModal : public ModalService {
public:
    int MessageBox(const MessageBoxRequest& request) override {
        QMessageBox box(DialogParent());
        box.setWindowTitle(ToQString(request.Caption));
        box.setText(ToQString(request.Text));
        box.setTextFormat(Qt::PlainText);
        // The icon and button bits are masked apart, so a request may combine one of each; unknown
        // values get no icon and a lone OK button.
        switch (request.Flags & MB_ICON_MASK) {
            case MB_ICONERROR:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONWARNING:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONINFORMATION:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                box.setIcon(QMessageBox::NoIcon);
                break;
        }
        switch (request.Flags & MB_BUTTON_MASK) {
            case MB_OKCANCEL:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case MB_YESNO:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            case MB_YESNOCANCEL:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            default:
                box.setStandardButtons(QMessageBox::Ok);
                break;
        }
        // Both keys are resolved through BoxAnswerTo, so a real box and a scripted one agree; e.g.
        // MB_YESNO with MB_DEFBUTTON2 makes No both the default and the escape button.
        box.setDefaultButton(QtButton(BoxAnswerTo(BoxKey::Enter, request.Flags)));
        box.setEscapeButton(QtButton(BoxAnswerTo(BoxKey::Escape, request.Flags)));
        switch (box.exec()) {
            case QMessageBox::Yes:
                return IDYES;
            case QMessageBox::No:
                return IDNO;
            case QMessageBox::Cancel:
                return IDCANCEL;
            case QMessageBox::Ok:
                return IDOK;
            // Any other result is treated as if Escape had closed the box.
            default:
                return BoxAnswerTo(BoxKey::Escape, request.Flags);
        }
    }

    bool FileDialog(const FileDialogRequest& request, std::string& fileName) override {
        QFileDialog dialog(DialogParent(), ToQString(request.Title));
        const bool save = request.DialogKind == FileDialogRequest::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(!save && request.FileMustExist ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
        if (save && !request.OverwritePrompt) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        // Hides the bracketed pattern of each entry, so the user sees the description rather than
        // the case-folded pattern AnyCase builds.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        QStringList filters;
        for (const FileFilter& filter : request.Filters) {
            filters << ToQString(filter.Description) + QStringLiteral(" (") +
                           AnyCase(filter.Pattern) + QLatin1Char(')');
        }
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // FilterIndex counts from 1 and falls back to the first filter when out of range; e.g.
            // 3 with two filters selects filters[0].
            const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size()
                                  ? request.FilterIndex - 1
                                  : 0;
            dialog.selectNameFilter(filters[index]);
        }
        if (!request.DefaultExt.empty()) {
            dialog.setDefaultSuffix(ToQString(request.DefaultExt));
        }
        if (!request.FileName.empty()) {
            dialog.selectFile(ToQString(request.FileName));
        }
        // A rejected dialog, or one accepted with no file, counts as cancelled and leaves fileName
        // untouched.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return false;
        }
        fileName = FromQString(dialog.selectedFiles().front());
        return true;
    }

    bool ColorDialog(TColor& color) override {
        const QColor chosen = QColorDialog::getColor(ToQColor(color), DialogParent());
        // getColor returns an invalid colour when the user cancels; color then keeps its initial
        // value.
        if (!chosen.isValid()) {
            return false;
        }
        color =
            RGB(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                static_cast<std::uint8_t>(chosen.blue()));
        return true;
    }

    int ShowModal(TForm& form) override { return form.RunModalLoop(); }

    // The base class answers -1 for services that show no menus.
    int PopupMenu(TPopupMenu& menu, int x, int y) override { return menu.RunMenu(x, y); }
};

QtModal& Production() {
    // Built on first use and shared by every caller while no other service is installed.
    static QtModal service;
    return service;
}

// Null means the Qt service is in use; SetModalService swaps this pointer and hands back the old
// one, so installers can restore it in reverse order.
ModalService* installed = nullptr;

}  // namespace

int BoxAnswerTo(BoxKey key, unsigned flags) {
    int first = IDOK;
    int second = IDOK;
    int wayOut = IDOK;
    // first is what Enter gives, second what Enter gives with MB_DEFBUTTON2, wayOut what Escape
    // gives; e.g. MB_YESNOCANCEL with MB_DEFBUTTON2 gives IDNO for Enter and IDCANCEL for Escape,
    // while a plain box gives IDOK for both.
    switch (flags & MB_BUTTON_MASK) {
        case MB_OKCANCEL:
            second = wayOut = IDCANCEL;
            break;
        case MB_YESNO:
            first = IDYES;
            second = wayOut = IDNO;
            break;
        case MB_YESNOCANCEL:
            first = IDYES;
            second = IDNO;
            wayOut = IDCANCEL;
            break;
        default:
            break;
    }
    if (key == BoxKey::Escape) {
        return wayOut;
    }
    return (flags & MB_DEFBUTTON2) != 0 ? second : first;
}

int ModalService::PopupMenu(TPopupMenu&, int, int) {
    return -1;
}

ModalService& Modal() {
    return installed != nullptr ? *installed : Production();
}

ModalService* SetModalService(ModalService* service) {
    ModalService* previous = installed;
    installed = service;
    return previous;
}

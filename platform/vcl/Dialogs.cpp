/*
 * Shows message boxes and the common file and colour dialogs. Each one fills a request and hands
 * it to the modal service, copying the user's choice back only when the service reports success.
 */
#include "vcl/Dialogs.h"

#include <algorithm>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/ModalService.h"

void ShowMessage(const std::string& text) {
    Modal().MessageBox(MessageBoxRequest{text, Application->Title(), MB_OK});
}

bool ShowMessageOnce(const std::string& text) {
    // GUI thread only, like every box.
    static std::vector<std::string> open;
    if (std::find(open.begin(), open.end(), text) != open.end()) {
        return false;
    }
    open.push_back(text);
    // The guard erases the text when the function leaves, whether ShowMessage returns or throws,
    // so the same text can be shown again later.
    struct Closed {
        const std::string& text;
        ~Closed() { open.erase(std::find(open.begin(), open.end(), text)); }
    } closed{text};
    ShowMessage(text);
    return true;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return Modal().MessageBox(MessageBoxRequest{text, caption, flags});
}

bool TOpenDialog::Execute() {
    FileDialogRequest request;
    request.DialogKind = Saving() ? FileDialogRequest::Save : FileDialogRequest::Open;
    request.Title = Title;
    request.FilterIndex = FilterIndex;
    request.DefaultExt = DefaultExt;
    request.FileName = FileName;
    request.FileMustExist = (Options & ofFileMustExist) != 0;
    request.OverwritePrompt = (Options & ofOverwritePrompt) != 0;
    std::size_t pos = 0;
    // Splits Filter into description and pattern pairs: "A|*.a|B|*.b" gives {A, *.a} and {B, *.b}.
    // A trailing description with no pattern is dropped, and an empty Filter gives no filters.
    while (pos < Filter.size()) {
        std::size_t bar = Filter.find('|', pos);
        const std::string description =
            Filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        if (bar == std::string::npos) {
            break;
        }
        std::size_t next = Filter.find('|', bar + 1);
        const std::string pattern =
            Filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        request.Filters.push_back(FileFilter{description, pattern});
        if (next == std::string::npos) {
            break;
        }
        pos = next + 1;
    }
    std::string chosen;
    if (!Modal().FileDialog(request, chosen)) {
        return false;
    }
    // FileName is left as it was when the dialog is cancelled.
    FileName = chosen;
    return true;
}

bool TColorDialog::Execute() {
    TColor chosen = Color;
    if (!Modal().ColorDialog(chosen)) {
        return false;
    }
    Color = chosen;
    return true;
}

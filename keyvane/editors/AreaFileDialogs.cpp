// Saving a configuration area to its file and loading it back, with the
// file dialogs and the messages every editor that keeps files shares.
#include "AreaFiles.h"
#include "MainForm.h"
#include "vcl/Dialogs.h"

namespace {

// Both dialogs start with no file name: nothing is remembered between uses.
template <class Dialog>
bool ChooseAreaFile(Dialog& dialog, const AreaFileKind& kind, const char* title) {
    dialog.Title = title;
    dialog.Filter = AreaFileFilter(kind);
    dialog.FilterIndex = 1;
    dialog.DefaultExt = kind.Extension;
    dialog.Options = ofFileMustExist | ofPathMustExist;
    return dialog.Execute();
}

void ShowAreaFileError(TMainForm& form, AreaFileResult result) {
    MessageBox(form.LookupText(AreaFileText(result)), form.LookupText(224), MB_OK);
}

}  // namespace

void TMainForm::SaveAreaFile(const AreaFileKind& Kind, const std::uint8_t* Area) {
    TSaveDialog dialog(nullptr);
    if (!ChooseAreaFile(dialog, Kind, "Set a File Name...")) {
        return;
    }
    const AreaFileResult result = WriteAreaFile(dialog.FileName, Kind, Area);
    if (result != AreaFileResult::Ok) {
        ShowAreaFileError(*this, result);
    }
}

bool TMainForm::LoadAreaFile(const AreaFileKind& Kind, std::uint8_t* Area) {
    TOpenDialog dialog(nullptr);
    if (!ChooseAreaFile(dialog, Kind, "Select a File...")) {
        return false;
    }
    const AreaFileResult result = ReadAreaFile(dialog.FileName, Kind, Area);
    if (result != AreaFileResult::Ok) {
        ShowAreaFileError(*this, result);
        return false;
    }
    Areas.Fill(Area, Kind.Size);
    return true;
}

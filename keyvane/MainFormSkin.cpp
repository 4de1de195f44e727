// The window style: chosen on the system tab, kept in Skin.ini, applied at
// start-up.
#include "MainForm.h"
#include "ProgramFolder.h"
#include "WindowStyles.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/Themes.h"

std::string TMainForm::SkinFile() {
    return ProgramFolder() + "Skin.ini";
}

void TMainForm::LoadSkin() {
    RegisterWindowStyles();
    TIniFile skin(SkinFile());
    const int skinId = skin.ReadInteger("SkinCfg", "SkinID", 0);
    for (const std::string& name : TStyleManager::StyleNames()) {
        ComboBox11->Items().Add(name);
    }
    // A hand-edited index outside the list keeps the system's own look.
    ComboBox11->SetItemIndex(skinId >= 0 && skinId < ComboBox11->Items().Count() ? skinId : 0);
    TStyleManager::TrySetStyle(ComboBox11->Text());
}

// A choice that could not be stored would silently be gone at the next
// start, so it is not confirmed: the user is told which file failed instead.
bool TMainForm::UpdateSkinFile(TIniFile& Skin) {
    if (Skin.UpdateFile()) {
        return true;
    }
    MessageBox(LookupText(223) + "\n" + Skin.FileName(), LookupText(224), MB_OK | MB_ICONERROR);
    return false;
}

// The style in use does not change; the new one is applied at the next start.
void TMainForm::ComboBox11Change(TObject*) {
    TIniFile skin(SkinFile());
    skin.WriteInteger("SkinCfg", "SkinID", ComboBox11->ItemIndex());
    if (UpdateSkinFile(skin)) {
        ShowMessage(LookupText(344));
    }
}

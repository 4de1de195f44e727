// The keyboard's hardware description: its two replies, the key filters over
// its attribute table, and writing a new description from a *.PhyCfg file.
#include "AreaFiles.h"
#include "HwConfigFile.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "vcl/Dialogs.h"

void TMainForm::OnHwConfig1Data(const std::uint8_t Frame[64]) {
    if (TakeReply(CMD_HW_CONFIG1_DATA, Frame)) {
        StartDownload(nullptr, CMD_HW_CONFIG2_DATA, CMD_READ_HW_CONFIG2, 0, 0);
    }
}

void TMainForm::OnHwConfig2Data(const std::uint8_t Frame[64]) {
    if (!TakeReply(CMD_HW_CONFIG2_DATA, Frame)) {
        return;
    }
    StartDownload(nullptr, CMD_LAYER_STATE_DATA, CMD_READ_LAYER_STATE, 0, 0);
    FunctionLayerView.Request();
    TriggerKeyPictureView.Request();
    // Not a view alone: the build also paints the chosen picture in the
    // default colour, which a picture read after this must overwrite.
    BuildCustomBacklightTab();
    GroupBox19->SetVisible((HwConfigImage[kBuzzerOffset] & 0x01) != 0);
}

bool TMainForm::IsHiddenTriggerKey(int KeyNumber) {
    if (KeyNumber < 0 || KeyNumber >= kKeyCount) {
        return true;
    }
    const std::uint8_t attribute = HwConfigImage[kKeyAttributeOffset + KeyNumber];
    return attribute == kKeyAttributeFn || attribute == kKeyAttributeLighting;
}

bool TMainForm::IsHiddenKey(int KeyNumber) {
    if (KeyNumber < 0 || KeyNumber >= kKeyCount) {
        return true;
    }
    const std::uint8_t attribute = HwConfigImage[kKeyAttributeOffset + KeyNumber];
    return attribute == kKeyAttributeNoLed || attribute == kKeyAttributeFn ||
           attribute == kKeyAttributeLighting;
}

void TMainForm::Button48Click(TObject*) {
    // The description is written whole from the file chosen below, so it
    // needs no question of its own; only a keyboard that passed its version
    // check takes it.
    if (!RequireReadyKeyboard()) {
        return;
    }
    if (MessageBox(LookupText(333), LookupText(331), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    TOpenDialog dialog(nullptr);
    dialog.Filter = AreaFileFilter(kHwConfigFile);
    dialog.FilterIndex = 1;
    dialog.Title = "Select a HeardWare Config File";
    dialog.DefaultExt = kHwConfigFile.Extension;
    dialog.Options = ofFileMustExist | ofPathMustExist;
    if (!dialog.Execute()) {
        return;
    }
    // The whole description is read and checked before anything is sent.
    const HwConfigFileCheck check = ReadHwConfigFile(dialog.FileName, PhyCfgBuffer);
    if (check != HwConfigFileCheck::Ok) {
        const std::string text = LookupText(HwConfigFileText(check));
        Label26->SetCaption(text);
        ShowMessage(text);
        return;
    }
    Button38->SetEnabled(false);
    Button48->SetEnabled(false);
    SendChunked(CMD_WRITE_HW_CONFIG, 0, PhyCfgBuffer.data(), kHwConfigSize);
    StartWriterAndWait();
    if (Closing != 0) {
        return;
    }
    Button38->SetEnabled(true);
    Button48->SetEnabled(true);
    // Whether the write went through is not known here (a failed write is
    // reported with text 210); the keyboard's own copy is read back, which
    // runs the chain of reads again.
    Label26->SetCaption(LookupText(337));
    StartDownload(nullptr, CMD_HW_CONFIG1_DATA, CMD_READ_HW_CONFIG1, 0, 0);
}

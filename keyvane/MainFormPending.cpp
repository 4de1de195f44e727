// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"

// Key-function picker.
bool TMainForm::PickKeyFunction(std::uint8_t*, int) {
    return false;
}

// Function-layer editor.
void TMainForm::InitLayerTabs() {}

// Trigger-layer editor.
void TMainForm::BuildFnKeyList() {}
void TMainForm::BuildComboKeyList() {}
void TMainForm::BuildRepeatKeyList() {}
void TMainForm::BuildTwoInOneKeyList() {}
void TMainForm::BuildHoldKeyList() {}
void TMainForm::DeleteTriggerListGrids() {}

// Layer-state editor.
void TMainForm::InitFLIcons() {}

// Macro and lock-key editors.
void TMainForm::InitMacroEdit() {}
void TMainForm::InitLockKeyEdit() {}

// Replies that the keyboard dispatch hands to the editors. Each editor runs
// its own ReplyAssembler step (Assemblers.For(code)) and, where it is a step
// of the chain of reads after connecting, sends the next request: the layer
// state asks for the lighting block (30), the lighting block for the buzzer
// settings (70), which end the chain.
void TMainForm::OnFunctionLayerData(const std::uint8_t*) {}
void TMainForm::OnTriggerLayerData(const std::uint8_t*) {}
void TMainForm::OnLayerStateData(const std::uint8_t*) {}
void TMainForm::OnMacroGroupData(const std::uint8_t*) {}
void TMainForm::OnLockKeyData(const std::uint8_t*) {}
void TMainForm::OnLightingData(const std::uint8_t*) {}
void TMainForm::OnBacklightPictureData(const std::uint8_t*) {}
void TMainForm::OnBuzzerData(const std::uint8_t*) {}

// The key pictures, rebuilt from every complete hardware description.
void TMainForm::BuildFunctionLayerIcons(int) {}
void TMainForm::BuildTriggerKeyPicture(TPanel*) {}
void TMainForm::BuildCustomBacklightTab() {}

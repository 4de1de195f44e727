// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"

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

// WS2812 groups: WsLBGroupSel item 0, WsLBLedSel items "0" to "31", and the
// tables of the colour-slot images and effect radio buttons.
void TMainForm::InitWs2812Controls() {}

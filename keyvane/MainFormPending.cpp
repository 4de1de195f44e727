// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"

// WS2812 groups: WsLBGroupSel item 0, WsLBLedSel items "0" to "31", and the
// tables of the colour-slot images and effect radio buttons.
void TMainForm::InitWs2812Controls() {}

// Refreshes after each lighting block, of the indicator and WS2812 editors.
void TMainForm::ShowIndicators() {}
void TMainForm::FillFreeWsLeds() {}
void TMainForm::ShowWsGroup() {}
void TMainForm::ShowIndicatorActions() {}

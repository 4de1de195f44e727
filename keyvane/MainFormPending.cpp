// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"

// WS2812 groups: WsLBGroupSel item 0, WsLBLedSel items "0" to "31", and the
// tables of the colour-slot images and effect radio buttons.
void TMainForm::InitWs2812Controls() {}

// Replies that the keyboard dispatch hands to the editors. Each editor runs
// its own ReplyAssembler step (Assemblers.For(code)).
void TMainForm::OnBacklightPictureData(const std::uint8_t*) {}

// The key pictures, rebuilt from every complete hardware description.
// The custom-picture tab's build begins by fitting the switch-LED controls
// to the LED type; the picture tab itself is built only when that returns
// true (a keyboard without switch LEDs has none).
void TMainForm::BuildCustomBacklightTab() {
    AdaptSwitchLedControls();
}

// Refreshes after each lighting block, of the indicator, WS2812 and custom
// effect group editors.
void TMainForm::ShowIndicators() {}
void TMainForm::FillFreeWsLeds() {}
void TMainForm::ShowWsGroup() {}
void TMainForm::ShowIndicatorActions() {}
void TMainForm::ShowCustomEffectGroup() {}

// Set-up steps of the editors that the constructor and FormClose call. Each
// editor moves its step into its own file and removes it here.
#include "MainForm.h"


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

// Refresh after each lighting block of the custom effect group editor.
void TMainForm::ShowCustomEffectGroup() {}

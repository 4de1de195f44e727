// The lighting block's reply, which refreshes every editor that shows a piece
// of it and continues the chain of reads, and the switch-LED colour and
// effect editor. The setters change the keyboard only: the block and the
// controls stay as they are until the next block.
#include <algorithm>

#include "MainForm.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "SwitchLeds.h"

namespace {

// An effect track bar's positions go out as one byte.
constexpr int kHighestEffect = 255;

}  // namespace

void TMainForm::OnLightingData(const std::uint8_t Frame[64]) {
    if (!TakeReply(CMD_LIGHTING_DATA, Frame)) {
        return;
    }
    ShowSwitchLedSettings();
    FillFreeWsLeds();
    ShowWsGroup();
    ShowIndicatorActions();
    ShowCustomEffectGroup();
    ShowPowerOffFlags();
    // The next step of the chain of reads after connecting.
    StartDownload(nullptr, CMD_BUZZER_DATA, CMD_READ_BUZZER, 0, 0);
}

void TMainForm::ShowSwitchLedSettings() {
    const int effect = LightingBlock[lighting::kCurrentEffect];
    TrackBar4->SetMin(0);
    TrackBar4->SetMax(std::min(LightingBlock[lighting::kEffectCount] + 7, kHighestEffect));
    TrackBar4->SetPosition(effect);
    // Past the last custom group the speed is read only while its field
    // still lies inside the block.
    const std::size_t speed = lighting::EffectSpeed(effect);
    if (speed + 1 < kLightingBlockSize) {
        TrackBar5->SetPosition(lighting::ReadU16(LightingBlock, speed));
    }
    if (effect >= lighting::kBuiltInEffects) {
        // Custom effect groups have no parameter.
        TrackBar6->SetEnabled(false);
        Button24->SetEnabled(false);
        TrackBar6->SetPosition(TrackBar6->Min());
    } else if (SwitchLedType(HwConfigImage) != 2) {
        TrackBar6->SetEnabled(true);
        Button24->SetEnabled(true);
        TrackBar6->SetPosition(
            LightingBlock[lighting::kEffectParams + static_cast<std::size_t>(effect)]);
    }
    TrackBar1->SetPosition(LightingBlock[lighting::kRed]);
    TrackBar2->SetPosition(LightingBlock[lighting::kGreen]);
    TrackBar3->SetPosition(LightingBlock[lighting::kBlue]);
    ShowIndicators();
}

bool TMainForm::AdaptSwitchLedControls() {
    const SwitchLeds leds = SwitchLedsOf(HwConfigImage);
    TrackBar1->SetMax(leds == SwitchLeds::SingleColour8 ? 255 : 63);
    if (leds == SwitchLeds::Unknown) {
        return true;
    }
    const bool level = HasBrightnessLevel(leds);
    const bool present = leds != SwitchLeds::None;
    GroupBox3->SetCaption(LookupText(level ? 79 : 70));
    Label5->SetCaption(level ? "L" : "R");
    for (TControl* control :
         {static_cast<TControl*>(Label6), static_cast<TControl*>(Label7),
          static_cast<TControl*>(TrackBar2), static_cast<TControl*>(TrackBar3)}) {
        control->SetVisible(!level);
    }
    // Hidden, the green and blue bars still give the colour report its bytes
    // 2 and 3, at their positions from the last block.
    if (leds != SwitchLeds::SingleColour8) {
        TrackBar2->SetEnabled(leds == SwitchLeds::Rgb);
        TrackBar3->SetEnabled(leds == SwitchLeds::Rgb);
    }
    for (TControl* control : {static_cast<TControl*>(TrackBar1), static_cast<TControl*>(TrackBar4),
                              static_cast<TControl*>(TrackBar5), static_cast<TControl*>(TrackBar6),
                              static_cast<TControl*>(Button21), static_cast<TControl*>(Button22),
                              static_cast<TControl*>(Button23), static_cast<TControl*>(Button24),
                              static_cast<TControl*>(Button25), static_cast<TControl*>(Button26)}) {
        control->SetEnabled(present);
    }
    TabSheet12->SetTabVisible(present);
    return present;
}

// The bars keep what the user set until a setter sends it; moving one is an
// edit of the value its setter sends.
void TMainForm::SwitchLedBarChange(TObject* Sender) {
    lighting::Piece piece = lighting::kColourPiece;
    if (Sender == TrackBar4) {
        piece = lighting::kEffectPiece;
    } else if (Sender == TrackBar5) {
        piece = lighting::kSpeedPiece;
    } else if (Sender == TrackBar6) {
        piece = lighting::kParameterPiece;
    }
    Areas.Edited(LightingPiece(piece));
}

void TMainForm::Button21Click(TObject*) {
    if (!MayWrite(LightingPiece(lighting::kColourPiece))) {
        return;
    }
    Upload(Button21, [this] {
        std::uint8_t frame[kFrameSize] = {CMD_SET_LED_COLOR,
                                          static_cast<std::uint8_t>(TrackBar1->Position()),
                                          static_cast<std::uint8_t>(TrackBar2->Position()),
                                          static_cast<std::uint8_t>(TrackBar3->Position())};
        RwHid->QueueReport(0, frame);
    });
}

void TMainForm::Button22Click(TObject*) {
    if (MayWrite(LightingPiece(lighting::kEffectPiece))) {
        SendCommand(CMD_SET_EFFECT, static_cast<std::uint8_t>(TrackBar4->Position()), 0);
    }
}

void TMainForm::Button23Click(TObject*) {
    if (MayWrite(LightingPiece(lighting::kSpeedPiece))) {
        SendCommand(CMD_SET_EFFECT_SPEED, static_cast<std::uint8_t>(TrackBar5->Position()), 0);
    }
}

void TMainForm::Button24Click(TObject*) {
    if (MayWrite(LightingPiece(lighting::kParameterPiece))) {
        SendCommand(CMD_SET_EFFECT_PARAM, static_cast<std::uint8_t>(TrackBar6->Position()), 0);
    }
}

void TMainForm::Button25Click(TObject*) {
    if (RequireLink(LINK_KEYBOARD)) {
        SendCommand(CMD_PREV_EFFECT, 0, 0);
    }
}

void TMainForm::Button26Click(TObject*) {
    if (RequireLink(LINK_KEYBOARD)) {
        SendCommand(CMD_NEXT_EFFECT, 0, 0);
    }
}

// The indicator editor: how CAPS, SCROLL and NUM light (switch-LED tab) and
// which key functions they run when they light and turn off (WS2812 tab).
// The check boxes, colours, LED choices and functions change the lighting
// block at once; the source and effect buttons reach it on Apply. Each
// record goes to the keyboard on its own.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ColourSwatch.h"
#include "LedSelect.h"
#include "MainForm.h"
#include "NumSelect.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"

namespace {

// Indicator index of a control (its Tag); -1 for anything else.
int IndicatorOf(TObject* Sender) {
    // A sender that is not a component, or whose Tag is outside 0 to 2, gives -1. Every caller
    // here treats -1 as nothing to do.
    auto* component = dynamic_cast<TComponent*>(Sender);
    return component != nullptr && indicator::Valid(component->Tag()) ? component->Tag() : -1;
}

void SetBit(std::uint8_t& byte, std::uint8_t bit, bool on) {
    // For example, byte 0x31 with bit 0x01 turned off becomes 0x30.
    byte = static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

}  // namespace

// ---------------------------------------------------------------- refreshes

void TMainForm::ShowIndicators() {
    // Without switch LEDs an indicator can only show on a WS2812 LED.
    const bool noSwitchLeds = (HwConfigImage[kSwitchLedTypeOffset] & 0x03) == 2;
    // This pass rewrites the source bits before the second loop reads them, so on such a board the
    // WS2812 radio is the one that gets checked.
    for (int i = 0; i < indicator::kCount; ++i) {
        if (noSwitchLeds) {
            std::uint8_t& flags =
                LightingBlock.at(lighting::IndicatorRecord(i) + indicator::kFlags);
            // All other bits are kept: flags 0x35 become 0x31 | 0x02 = 0x33.
            flags = static_cast<std::uint8_t>((flags & ~indicator::kSourceBits) |
                                              indicator::kWs2812Source);
        }
        Indicators.at(static_cast<std::size_t>(i)).SwitchLed->SetEnabled(!noSwitchLeds);
    }
    for (int i = 0; i < indicator::kCount; ++i) {
        const IndicatorControls& c = Indicators.at(static_cast<std::size_t>(i));
        const std::size_t record = lighting::IndicatorRecord(i);
        const std::uint8_t flags = LightingBlock.at(record + indicator::kFlags);
        c.On->SetChecked((flags & indicator::kOnBit) != 0);
        if ((flags & indicator::kSourceBits) != 0) {
            c.Ws2812->SetChecked(true);
        } else {
            c.SwitchLed->SetChecked(true);
        }
        // ShowIndicatorLedLabel reads SwitchLed->Checked(), so it has to run after the radio above
        // is set.
        ShowIndicatorLedLabel(i);
        c.Follow->SetChecked(
            (LightingBlock.at(record + indicator::kFlags) & indicator::kFollowBit) != 0);
        // Effects the buttons do not know leave them as they are.
        const int effect = flags >> indicator::kEffectShift;
        if (effect < indicator::kEffects) {
            c.Effects.at(static_cast<std::size_t>(effect))->SetChecked(true);
        }
        // The colour is read from the three bytes starting at kRed.
        FillSwatch(c.Swatch, StoredColour(LightingBlock, record + indicator::kRed));
    }
}

void TMainForm::ShowIndicatorLedLabel(int Indicator) {
    if (!indicator::Valid(Indicator)) {
        return;
    }
    const IndicatorControls& c = Indicators.at(static_cast<std::size_t>(Indicator));
    const std::size_t record = lighting::IndicatorRecord(Indicator);
    // The caption follows the radio button rather than the record's source bits, so it shows a
    // choice that has not yet been applied.
    if (c.SwitchLed->Checked()) {
        c.LedLabel->SetCaption(LookupText(88) +
                               std::to_string(LightingBlock.at(record + indicator::kColumn)) + ":" +
                               std::to_string(LightingBlock.at(record + indicator::kRow)));
    } else {
        c.LedLabel->SetCaption(LookupText(94) +
                               std::to_string(LightingBlock.at(record + indicator::kWsLed)));
    }
    // The mark lets ReshowIndicatorLedLabels refresh only labels that have been filled at least
    // once.
    IndicatorLedLabelShown.at(static_cast<std::size_t>(Indicator)) = true;
}

void TMainForm::ReshowIndicatorLedLabels() {
    for (int i = 0; i < indicator::kCount; ++i) {
        if (IndicatorLedLabelShown.at(static_cast<std::size_t>(i))) {
            ShowIndicatorLedLabel(i);
        }
    }
}

void TMainForm::ShowIndicatorActions() {
    for (int i = 0; i < indicator::kCount; ++i) {
        const IndicatorActionControls& c = IndicatorActions.at(static_cast<std::size_t>(i));
        // Any nonzero byte counts as enabled; CheckBox10Click writes 1 or 0.
        c.Enabled->SetChecked(
            LightingBlock.at(lighting::IndicatorAction(i) + indicator::kActionEnabled) != 0);
        ShowIndicatorActionFunction(c.Lit, i, indicator::kLitFunction);
        ShowIndicatorActionFunction(c.Dark, i, indicator::kDarkFunction);
    }
}

void TMainForm::ShowIndicatorActionFunction(TPanel* Panel, int Indicator, std::size_t Offset) {
    // The four bytes at Offset (1 for lit, 5 for dark) are copied into a local KeyFunction before
    // being described.
    KeyFunction function;
    std::memcpy(&function, &LightingBlock.at(lighting::IndicatorAction(Indicator) + Offset),
                sizeof function);
    std::string description;
    // A count of 1 describes just this one function.
    KeyFunctionDescription(&function, 1, description);
    Panel->SetCaption(description);
}

// ---------------------------------------------------------------- indicator records

void TMainForm::CheckBox1Click(TObject* Sender) {
    const int i = IndicatorOf(Sender);
    if (i < 0) {
        return;
    }
    // Uses the check box state after the click; the other flag bits are left as they are.
    SetBit(LightingBlock.at(lighting::IndicatorRecord(i) + indicator::kFlags), indicator::kOnBit,
           Indicators.at(static_cast<std::size_t>(i)).On->Checked());
    Areas.Edited(LightingPiece(lighting::IndicatorPiece(i)));
}

void TMainForm::CheckBox4Click(TObject*) {
    // CheckBox4 to CheckBox6 are each fixed to one indicator rather than going by Tag. kFlags is
    // 0, so the record's first byte is the flags byte.
    SetBit(LightingBlock.at(lighting::IndicatorRecord(0)), indicator::kFollowBit,
           Indicators[0].Follow->Checked());
    Areas.Edited(LightingPiece(lighting::IndicatorPiece(0)));
}

void TMainForm::CheckBox5Click(TObject*) {
    SetBit(LightingBlock.at(lighting::IndicatorRecord(1)), indicator::kFollowBit,
           Indicators[1].Follow->Checked());
    Areas.Edited(LightingPiece(lighting::IndicatorPiece(1)));
}

void TMainForm::CheckBox6Click(TObject*) {
    SetBit(LightingBlock.at(lighting::IndicatorRecord(2)), indicator::kFollowBit,
           Indicators[2].Follow->Checked());
    Areas.Edited(LightingPiece(lighting::IndicatorPiece(2)));
}

// The source and effect buttons reach the record on Apply; a click on one is
// an edit of it all the same.
void TMainForm::IndicatorEffectClick(TObject* Sender) {
    // Only marks the piece as edited; the source and effect bits themselves are written by
    // ApplyIndicator.
    const int i = IndicatorOf(Sender);
    if (i >= 0) {
        Areas.Edited(LightingPiece(lighting::IndicatorPiece(i)));
    }
}

void TMainForm::IndicatorModeSelectClick(TObject* Sender) {
    // The label is refreshed at once so that it follows the newly chosen source.
    IndicatorEffectClick(Sender);
    ShowIndicatorLedLabel(IndicatorOf(Sender));
}

void TMainForm::Image1Click(TObject* Sender) {
    const int i = IndicatorOf(Sender);
    if (i < 0) {
        return;
    }
    TImage* swatch = Indicators.at(static_cast<std::size_t>(i)).Swatch;
    TColor colour = SwatchColour(swatch);
    // The swatch, record and edit mark change only when PickColour returns true.
    if (PickColour(colour)) {
        FillSwatch(swatch, colour);
        // Writes the three colour bytes starting at kRed.
        StoreColour(LightingBlock, lighting::IndicatorRecord(i) + indicator::kRed, colour);
        Areas.Edited(LightingPiece(lighting::IndicatorPiece(i)));
    }
}

// Button27, Button28 and Button31 choose for indicators 0, 1 and 2.
void TMainForm::Button27Click(TObject*) {
    ChooseIndicatorLed(0);
}

void TMainForm::Button28Click(TObject*) {
    ChooseIndicatorLed(1);
}

void TMainForm::Button31Click(TObject*) {
    ChooseIndicatorLed(2);
}

void TMainForm::ChooseIndicatorLed(int Indicator) {
    if (!indicator::Valid(Indicator)) {
        return;
    }
    const std::size_t record = lighting::IndicatorRecord(Indicator);
    const std::span<std::uint8_t> piece = LightingPiece(lighting::IndicatorPiece(Indicator));
    // A snapshot of the whole piece, compared after the picker closes.
    const std::vector<std::uint8_t> was(piece.begin(), piece.end());
    if (Indicators.at(static_cast<std::size_t>(Indicator)).SwitchLed->Checked()) {
        // Closed without a click on a key, the picker leaves the record's
        // choice as it was preloaded.
        int choice[4];
        // Preloads bytes 5 to 8 (key table bytes 0 and 1, column, row) as ints that the picker
        // writes through its four pointers.
        for (std::size_t k = 0; k < 4; ++k) {
            choice[k] = LightingBlock.at(record + indicator::kLedByte0 + k);
        }
        auto picker = std::make_unique<TLedSel>(this, this, &choice[0], &choice[1], &choice[2],
                                                &choice[3], DpiScale);
        picker->ShowModal();
        // The form is freed as soon as ShowModal returns; the choices are locals, so they outlive
        // it.
        picker.reset();
        for (std::size_t k = 0; k < 4; ++k) {
            // Each choice is narrowed back to a byte.
            LightingBlock.at(record + indicator::kLedByte0 + k) =
                static_cast<std::uint8_t>(choice[k]);
        }
    } else {
        int number = LightingBlock.at(record + indicator::kWsLed);
        // The number picker is limited to 0 through kMaxLeds - 1 and writes its result into
        // number.
        auto picker =
            std::make_unique<TnSelect>(this, 8, 4, 0, wsgroup::kMaxLeds - 1, &number, DpiScale);
        picker->ShowModal();
        picker.reset();
        LightingBlock.at(record + indicator::kWsLed) = static_cast<std::uint8_t>(number);
    }
    // A picker closed without a choice leaves the record as it was.
    if (!std::equal(was.begin(), was.end(), piece.begin())) {
        Areas.Edited(piece);
    }
    // The label is refreshed whether or not anything changed.
    ShowIndicatorLedLabel(Indicator);
}

// Button30, Button29 and Button32 apply indicators 0, 1 and 2.
void TMainForm::Button30Click(TObject*) {
    ApplyIndicator(0);
}

void TMainForm::Button29Click(TObject*) {
    ApplyIndicator(1);
}

void TMainForm::Button32Click(TObject*) {
    ApplyIndicator(2);
}

void TMainForm::ApplyIndicator(int Indicator) {
    if (!indicator::Valid(Indicator) ||
        !MayWrite(LightingPiece(lighting::IndicatorPiece(Indicator)))) {
        return;
    }
    const IndicatorControls& c = Indicators.at(static_cast<std::size_t>(Indicator));
    const std::size_t record = lighting::IndicatorRecord(Indicator);
    std::uint8_t& flags = LightingBlock.at(record + indicator::kFlags);
    // Source bits come from the radio: 0x02 for WS2812, 0 for a switch LED.
    flags = static_cast<std::uint8_t>((flags & ~indicator::kSourceBits) |
                                      (c.Ws2812->Checked() ? indicator::kWs2812Source : 0));
    for (int e = 0; e < indicator::kEffects; ++e) {
        if (c.Effects.at(static_cast<std::size_t>(e))->Checked()) {
            // The first checked effect replaces bits 4 to 7 and keeps the on, source and follow
            // bits: flags 0x0B with effect 2 become 0x2B. If no effect is checked, the bits stay
            // as they were.
            flags = static_cast<std::uint8_t>((flags & 0x0F) | (e << indicator::kEffectShift));
            break;
        }
    }
    // Byte 0 holds the command, byte 1 the indicator, and the rest start at zero; the 9-byte
    // record is copied to bytes 2 to 10.
    std::uint8_t frame[kFrameSize] = {CMD_SET_INDICATOR, static_cast<std::uint8_t>(Indicator)};
    std::memcpy(frame + 2, &LightingBlock.at(record), lighting::kIndicatorRecordSize);
    // One report; the keyboard does not answer and nothing waits for the writer.
    RwHid->QueueReport(0, frame);
    // The report is queued first and then the writer is started to send it.
    RwHid->StartWriter();
}

// ---------------------------------------------------------------- indicator actions

void TMainForm::CheckBox10Click(TObject* Sender) {
    const int i = IndicatorOf(Sender);
    if (i < 0) {
        return;
    }
    // Stored as 1 or 0 from the check box.
    LightingBlock.at(lighting::IndicatorAction(i) + indicator::kActionEnabled) =
        IndicatorActions.at(static_cast<std::size_t>(i)).Enabled->Checked() ? 1 : 0;
    Areas.Edited(LightingPiece(lighting::IndicatorActionPiece(i)));
}

void TMainForm::Panel23MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    EditIndicatorAction(Sender, Button, indicator::kLitFunction);
}

void TMainForm::Panel24MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    EditIndicatorAction(Sender, Button, indicator::kDarkFunction);
}

void TMainForm::EditIndicatorAction(TObject* Sender, TMouseButton Button, std::size_t Offset) {
    const int i = IndicatorOf(Sender);
    auto* panel = dynamic_cast<TPanel*>(Sender);
    if (i < 0 || panel == nullptr) {
        return;
    }
    std::uint8_t* function = &LightingBlock.at(lighting::IndicatorAction(i) + Offset);
    if (Button == mbLeft) {
        // A left click opens the picker in mode 1 on the four bytes in place; a right click zeroes
        // them and marks them edited; any other button returns before the redraw.
        PickKeyFunction(function, 1);
    } else if (Button == mbRight) {
        std::memset(function, 0, sizeof(KeyFunction));
        Areas.Edited(function, sizeof(KeyFunction));
    } else {
        return;
    }
    ShowIndicatorActionFunction(panel, i, Offset);
}

// One handler serves all three indicators through Tag, unlike the LED and Apply buttons, which are
// fixed per indicator.
void TMainForm::Button34Click(TObject* Sender) {
    const int i = IndicatorOf(Sender);
    if (i < 0 || !MayWrite(LightingPiece(lighting::IndicatorActionPiece(i)))) {
        return;
    }
    // Sends the whole action record, kIndicatorActionSize bytes, with the indicator as the block
    // number and its Upload button passed along.
    UploadBlock(IndicatorActions.at(static_cast<std::size_t>(i)).Upload, CMD_WRITE_INDICATOR_ACTION,
                static_cast<std::uint16_t>(i), &LightingBlock.at(lighting::IndicatorAction(i)),
                lighting::kIndicatorActionSize);
}

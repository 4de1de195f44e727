// The system tab's two small editors: which lights the keyboard switches off
// when it is powered off (the last byte of the lighting block, sent with one
// short command), and the key-click buzzer settings, whose reply ends the
// chain of reads after connecting.
#include <string>

#include "MainForm.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "vcl/Dialogs.h"

namespace {

constexpr std::uint8_t kPowerOffOn = 0x01;

// The flag bit of CheckBox12 .. CheckBox16, by Tag: the back light, then
// WS2812 groups 0 to 3 (bit 2 is not used).
constexpr std::uint8_t kPowerOffBits[] = {0x02, 0x08, 0x10, 0x20, 0x40};

}  // namespace

void TMainForm::ShowPowerOffFlags() {
    const std::uint8_t flags = LightingBlock[lighting::kPowerOffFlags];
    CheckBox11->SetChecked((flags & kPowerOffOn) != 0);
    TCheckBox* boxes[] = {CheckBox12, CheckBox13, CheckBox14, CheckBox15, CheckBox16};
    for (TCheckBox* box : boxes) {
        box->SetChecked((flags & kPowerOffBits[box->Tag()]) != 0);
    }
    CheckBox11Click(CheckBox11);
}

// The other bits, and the ticks of the boxes it disables, stay as they are.
void TMainForm::CheckBox11Click(TObject*) {
    std::uint8_t& flags = LightingBlock[lighting::kPowerOffFlags];
    const bool on = CheckBox11->Checked();
    for (TCheckBox* box : {CheckBox12, CheckBox13, CheckBox14, CheckBox15, CheckBox16}) {
        box->SetEnabled(on);
    }
    flags = static_cast<std::uint8_t>(on ? flags | kPowerOffOn : flags & ~kPowerOffOn);
}

void TMainForm::CheckBox12Click(TObject* Sender) {
    auto* box = static_cast<TCheckBox*>(Sender);
    const int tag = box->Tag();
    if (tag < 0 || tag >= static_cast<int>(std::size(kPowerOffBits))) {
        return;
    }
    std::uint8_t& flags = LightingBlock[lighting::kPowerOffFlags];
    const std::uint8_t bit = kPowerOffBits[tag];
    flags = static_cast<std::uint8_t>(box->Checked() ? flags | bit : flags & ~bit);
}

// The whole byte goes out, the groups' bits also while the function is off.
void TMainForm::Button49Click(TObject*) {
    if (RequireLink(LINK_KEYBOARD)) {
        SendCommand(CMD_SET_POWER_OFF, LightingBlock[lighting::kPowerOffFlags], 0);
    }
}

// The last step of the chain of reads after connecting: nothing further is
// asked for. Only a whole block (chunk length 22) is taken.
void TMainForm::OnBuzzerData(const std::uint8_t Frame[64]) {
    if (Frame[0] != CMD_BUZZER_DATA || Frame[1] != kBuzzerBlockSize) {
        return;
    }
    const std::uint8_t* data = ChunkData(Frame);
    std::copy(data, data + kBuzzerBlockSize, BuzzerBlock.begin());
    ShowBuzzerSettings();
}

void TMainForm::ShowBuzzerSettings() {
    for (int tag = 0; tag < buzzer::kFieldCount; ++tag) {
        const buzzer::Field& field = buzzer::kFields[tag];
        BuzzerEdits[static_cast<std::size_t>(tag)]->SetText(
            std::to_string(buzzer::Get(BuzzerBlock, field.Offset, field.Width)));
    }
    tb_BuzzerVolume->SetPosition(buzzer::Get(BuzzerBlock, buzzer::kVolume, 2));
}

void TMainForm::Edit_FreqKeyPress(TObject* Sender, char& Key) {
    if (Key == '\b') {
        return;
    }
    const bool digit = Key >= '0' && Key <= '9';
    if (!digit || static_cast<TEdit*>(Sender)->UnselectedText().size() >= 4) {
        Key = 0;
    }
}

void TMainForm::Edit_FreqExit(TObject* Sender) {
    CheckBuzzerEdit(static_cast<TEdit*>(Sender));
}

bool TMainForm::CheckBuzzerEdit(TEdit* Edit) {
    const int tag = Edit->Tag();
    if (tag < 0 || tag >= buzzer::kFieldCount) {
        return true;
    }
    const buzzer::Field& field = buzzer::kFields[tag];
    if (buzzer::InRange(field, buzzer::ParseDecimal(Edit->Text()))) {
        return true;
    }
    Edit->SetText(std::to_string(field.Default));
    Edit->SetFocus();
    ShowMessage(LookupText(field.Text));
    Edit->SelectAll();
    return false;
}

// Every field is checked here as on leaving its edit: a value typed and
// never left (or pasted) would otherwise go out cut to its field's width.
void TMainForm::Button54Click(TObject*) {
    if (!RequireLink(LINK_KEYBOARD)) {
        return;
    }
    for (TEdit* edit : BuzzerEdits) {
        if (!CheckBuzzerEdit(edit)) {
            return;
        }
    }
    for (int tag = 0; tag < buzzer::kFieldCount; ++tag) {
        const buzzer::Field& field = buzzer::kFields[tag];
        buzzer::Put(BuzzerBlock, field.Offset, field.Width,
                    buzzer::ParseDecimal(BuzzerEdits[static_cast<std::size_t>(tag)]->Text()));
    }
    buzzer::Put(BuzzerBlock, buzzer::kVolume, 2, tb_BuzzerVolume->Position());
    UploadBlock(Button54, CMD_WRITE_BUZZER, 0, BuzzerBlock.data(), kBuzzerBlockSize);
}

// The system tab's right column: the power-off group above the buzzer group.
#include <string>

#include "MainForm.h"

// Lays out the power-off group and the buzzer group and connects each control to its handler; the
// buzzer rows go into GroupBox19.
void TMainForm::CreatePowerAndBuzzerControls() {
    GroupBox17 = NewControl<TGroupBox>(TabSheet13, "GroupBox17", 648, 8, 607, 186, "关机灯光");
    CheckBox11 = NewControl<TCheckBox>(GroupBox17, "CheckBox11", 16, 24, 440, 20, "关机时关闭灯光");
    CheckBox11->OnClick = Bind(this, &TMainForm::CheckBox11Click);
    const char* names[] = {"CheckBox12", "CheckBox13", "CheckBox14", "CheckBox15", "CheckBox16"};
    const char* captions[] = {"轴灯", "WS2812 第0组", "WS2812 第1组", "WS2812 第2组",
                              "WS2812 第3组"};
    TCheckBox** boxes[] = {&CheckBox12, &CheckBox13, &CheckBox14, &CheckBox15, &CheckBox16};
    for (int i = 0; i < 5; ++i) {
        TCheckBox* box =
            NewControl<TCheckBox>(GroupBox17, names[i], 36, 50 + 24 * i, 300, 20, captions[i]);
        // The Tag indexes kPowerOffBits in CheckBox12Click and ShowPowerOffFlags, so names,
        // captions and boxes must stay in bit order: back light, then groups 0 to 3.
        box->SetTag(i);
        // Disabled until CheckBox11 is ticked; CheckBox11Click enables them.
        box->SetEnabled(false);
        box->OnClick = Bind(this, &TMainForm::CheckBox12Click);
        *boxes[i] = box;
    }
    Button49 = NewControl<TButton>(GroupBox17, "Button49", 480, 142, 110, 28, "应用");
    Button49->OnClick = Bind(this, &TMainForm::Button49Click);

    // The four edits in the order of their Tags, each below the one before.
    struct Row {
        // Pointers to members let one loop create each label and edit and store it in its own
        // TMainForm field.
        TLabel* TMainForm::*Label;
        const char* LabelName;
        const char* Caption;
        TEdit* TMainForm::*Edit;
        const char* EditName;
    };
    const Row rows[] = {
        {&TMainForm::Label30, "Label30", "频率(Hz):", &TMainForm::Edit_Freq, "Edit_Freq"},
        {&TMainForm::Label31, "Label31", "发声时间(ms):", &TMainForm::Edit_PlayTime,
         "Edit_PlayTime"},
        {&TMainForm::Label32, "Label32", "间隔时间(ms):", &TMainForm::Edit_PauseTime,
         "Edit_PauseTime"},
        {&TMainForm::Label33, "Label33", "缓冲按键数:", &TMainForm::Edit_BuffCount,
         "Edit_BuffCount"},
    };
    // The rows table has four entries, so buzzer::kFieldCount must not exceed four.
    for (int tag = 0; tag < buzzer::kFieldCount; ++tag) {
        const Row& row = rows[tag];
        // Rows sit 34 pixels apart, at 28, 62, 96 and 130; each label is 4 pixels lower to line up
        // with its edit's text.
        const int top = 28 + 34 * tag;
        this->*row.Label =
            NewControl<TLabel>(GroupBox19, row.LabelName, 16, top + 4, 150, 16, row.Caption);
        TEdit* edit = NewControl<TEdit>(GroupBox19, row.EditName, 176, top, 80, 24);
        // The Tag selects the buzzer::kFields entry that CheckBuzzerEdit checks and Button54Click
        // writes, the same index as BuzzerEdits.
        edit->SetTag(tag);
        edit->SetText(std::to_string(buzzer::kFields[tag].Default));
        edit->OnKeyPress = Bind(this, &TMainForm::Edit_FreqKeyPress);
        edit->OnExit = Bind(this, &TMainForm::Edit_FreqExit);
        edit->OnChange = Bind(this, &TMainForm::BuzzerEditChange);
        this->*row.Edit = edit;
        BuzzerEdits[static_cast<std::size_t>(tag)] = edit;
    }
    Label29 = NewControl<TLabel>(GroupBox19, "Label29", 16, 168, 150, 16, "音量:");
    tb_BuzzerVolume = NewControl<TTrackBar>(GroupBox19, "tb_BuzzerVolume", 172, 162, 280, 26);
    // Button54Click stores the position in the 2-byte volume field.
    tb_BuzzerVolume->SetMax(buzzer::kMaxVolume);
    tb_BuzzerVolume->SetPosition(0);
    tb_BuzzerVolume->OnChange = Bind(this, &TMainForm::BuzzerEditChange);
    Button54 = NewControl<TButton>(GroupBox19, "Button54", 480, 196, 110, 28, "应用");
    Button54->OnClick = Bind(this, &TMainForm::Button54Click);
}

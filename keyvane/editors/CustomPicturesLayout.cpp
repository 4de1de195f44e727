// The custom-picture tab's design: the effect groups and the picture
// management side by side over the keyboard picture, as the trigger-layer
// tab has its lists over its picture (both make the window 740 high).
// Sizes at 96 pixels per inch; the language texts replace the captions.
#include <string>

#include "MainForm.h"

// Builds the custom-picture tab on TabSheet12 in code: an effect-group box on the left, a
// picture-management box on the right, and Panel29 under both across the tab. Each control comes
// from NewControl with its parent, name, left, top, width, height and, where it has one, a
// caption. It is then kept in its member and tied to its handler through Bind. Only the
// effect-group list gets items here; ComboBox9 and ComboBox10 start empty, and the five picture
// buttons start disabled.
void TMainForm::CreateCustomPictureTab() {
    GroupBox13 = NewControl<TGroupBox>(TabSheet12, "GroupBox13", 18, 8, 420, 272, "自定义灯效");
    Label23 = NewControl<TLabel>(GroupBox13, "Label23", 16, 32, 110, 16, "灯效组：");
    ComboBox8 = NewControl<TComboBox>(GroupBox13, "ComboBox8", 130, 27, 70, 24);
    for (int g = 0; g < lighting::kCustomEffectGroupCount; ++g) {
        ComboBox8->Items().Add(std::to_string(g));
    }
    ComboBox8->SetItemIndex(0);
    ComboBox8->OnChange = Bind(this, &TMainForm::ComboBox8Change);
    Label24 = NewControl<TLabel>(GroupBox13, "Label24", 216, 32, 110, 16, "图片：");
    ComboBox9 = NewControl<TComboBox>(GroupBox13, "ComboBox9", 330, 27, 70, 24);
    ComboBox9->SetDropDownCount(20);
    ComboBox9->OnChange = Bind(this, &TMainForm::ComboBox9Change);
    const char* modes[] = {"静态", "循环左移", "循环右移", "呼吸", "闪烁"};
    // Each mode gets a radio button named RadioButton24 onward, 26 pixels below the one before:
    // mode 0 at top 66, mode 4 at 170, above the track bar at 198. All of them share
    // RadioButton24Click, which can tell them apart by the tag holding the mode.
    for (int mode = 0; mode < custom_effect::kModes; ++mode) {
        TRadioButton* button =
            NewControl<TRadioButton>(GroupBox13, "RadioButton" + std::to_string(24 + mode), 16,
                                     66 + 26 * mode, 384, 20, modes[mode]);
        button->SetTag(mode);
        button->OnClick = Bind(this, &TMainForm::RadioButton24Click);
        CustomModeButtons[static_cast<std::size_t>(mode)] = button;
    }
    CustomModeButtons[0]->SetChecked(true);
    TrackBar7 = NewControl<TTrackBar>(GroupBox13, "TrackBar7", 10, 198, 396, 26);
    TrackBar7->SetMax(64);
    TrackBar7->SetMin(1);
    TrackBar7->SetPosition(15);
    TrackBar7->OnChange = Bind(this, &TMainForm::TrackBar7Change);
    Button37 = NewControl<TButton>(GroupBox13, "Button37", 230, 232, 170, 28, "写入灯效组");
    Button37->OnClick = Bind(this, &TMainForm::Button37Click);

    GroupBox14 = NewControl<TGroupBox>(TabSheet12, "GroupBox14", 446, 8, 802, 272, "图片管理");
    Label25 = NewControl<TLabel>(GroupBox14, "Label25", 16, 32, 110, 16, "图片号：");
    ComboBox10 = NewControl<TComboBox>(GroupBox14, "ComboBox10", 130, 27, 70, 24);
    ComboBox10->SetDropDownCount(20);
    ComboBox10->OnChange = Bind(this, &TMainForm::ComboBox10Change);
    Panel30 = NewControl<TPanel>(GroupBox14, "Panel30", 16, 66, 529, 121);
    const struct {
        TButton* TMainForm::*Button;
        const char* Name;
        const char* Caption;
        void (TMainForm::*Click)(TObject*);
    } buttons[] = {
        {&TMainForm::Button40, "Button40", "读取图片", &TMainForm::Button40Click},
        {&TMainForm::Button39, "Button39", "写入图片", &TMainForm::Button39Click},
        {&TMainForm::Button41, "Button41", "导入BMP图片...", &TMainForm::Button41Click},
        {&TMainForm::Button42, "Button42", "随机颜色", &TMainForm::Button42Click},
        {&TMainForm::Button43, "Button43", "统一颜色...", &TMainForm::Button43Click},
    };
    int top = 27;
    // Each table row gives the member to fill, the control name, the caption and the handler, so
    // the buttons stack 36 pixels apart from top 27: 27, 63, 99, 135 and 171.
    for (const auto& b : buttons) {
        TButton* button = NewControl<TButton>(GroupBox14, b.Name, 560, top, 226, 28, b.Caption);
        button->OnClick = Bind(this, b.Click);
        // Nothing to act on until a picture can be chosen.
        button->SetEnabled(false);
        // Stores the new button through the member pointer, so Button40, Button39 and Button41 to
        // Button43 are set without naming each one here.
        this->*b.Button = button;
        top += 36;
    }

    Panel29 = NewControl<TPanel>(TabSheet12, "Panel29", 18, 293, 1230, 383);
}

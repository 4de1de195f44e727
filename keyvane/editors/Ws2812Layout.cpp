// The WS2812 tab's upper half: the LED assignment of the groups on the left,
// the selected group's effect, speed and colour slots in the middle, its
// colour order and brightness on the right. The indicator actions take the
// lower half.
#include "MainForm.h"

// Builds the three group boxes of the tab's upper half on TabSheet11 and wires their events.
// WsEffectButtons and WsColourImages are filled here by effect number and colour slot, and the
// last loop below runs over WsEffectButtons, so the effect loop must come before it.
void TMainForm::CreateWs2812Groups() {
    GroupBox9 = NewControl<TGroupBox>(TabSheet11, "GroupBox9", 8, 6, 372, 282, "灯珠分配");
    Label14 = NewControl<TLabel>(GroupBox9, "Label14", 12, 22, 64, 16, "当前组");
    WsLBGroupSel = NewControl<TListBox>(GroupBox9, "WsLBGroupSel", 12, 40, 64, 80);
    // Added in order to an empty list, so each item's index equals the group number it shows.
    for (const char* group : {"0", "1", "2", "3"}) {
        WsLBGroupSel->Items().Add(group);
    }
    WsLBGroupSel->OnClick = Bind(this, &TMainForm::WsLBGroupSelClick);
    Label15 = NewControl<TLabel>(GroupBox9, "Label15", 84, 22, 110, 16, "组内灯珠");
    WsLBGroupLedSel = NewControl<TListBox>(GroupBox9, "WsLBGroupLedSel", 84, 40, 110, 230);
    WsLBGroupLedSel->OnDblClick = Bind(this, &TMainForm::WsLBGroupLedSelDblClick);
    Label16 = NewControl<TLabel>(GroupBox9, "Label16", 250, 22, 110, 16, "空闲灯珠");
    WsLBLedSel = NewControl<TListBox>(GroupBox9, "WsLBLedSel", 250, 40, 110, 230);
    WsLBLedSel->OnDblClick = Bind(this, &TMainForm::WsLBLedSelDblClick);
    // The "<" button reuses the free list's double-click handler and ">" reuses the group list's,
    // so a click on either button does the same as a double click on that list.
    Button52 = NewControl<TButton>(GroupBox9, "Button52", 202, 70, 40, 28, "<");
    Button52->OnClick = Bind(this, &TMainForm::WsLBLedSelDblClick);
    Button53 = NewControl<TButton>(GroupBox9, "Button53", 202, 106, 40, 28, ">");
    Button53->OnClick = Bind(this, &TMainForm::WsLBGroupLedSelDblClick);
    Button51 = NewControl<TButton>(GroupBox9, "Button51", 202, 170, 40, 28, ">>");
    Button51->OnClick = Bind(this, &TMainForm::Button51Click);
    Button50 = NewControl<TButton>(GroupBox9, "Button50", 202, 206, 40, 28, "<<");
    Button50->OnClick = Bind(this, &TMainForm::Button50Click);

    GroupBox8 = NewControl<TGroupBox>(TabSheet11, "GroupBox8", 388, 6, 520, 282, "灯组设置");
    CheckBox7 = NewControl<TCheckBox>(GroupBox8, "CheckBox7", 12, 22, 240, 20, "启用");
    // Effects 0 to 4 in the left column, 5 to 9 in the right one.
    const struct {
        TRadioButton* TMainForm::*Button;
        const char* Name;
    } effects[wsgroup::kEffects] = {
        {&TMainForm::RadioButton23, "RadioButton23"}, {&TMainForm::RadioButton19, "RadioButton19"},
        {&TMainForm::RadioButton20, "RadioButton20"}, {&TMainForm::RadioButton21, "RadioButton21"},
        {&TMainForm::RadioButton22, "RadioButton22"}, {&TMainForm::RadioButton29, "RadioButton29"},
        {&TMainForm::RadioButton30, "RadioButton30"}, {&TMainForm::RadioButton31, "RadioButton31"},
        {&TMainForm::RadioButton32, "RadioButton32"}, {&TMainForm::RadioButton33, "RadioButton33"},
    };
    // Position example: e = 7 lands in the right column at x 262, y 48 + 24 * (7 % 5) = 96.
    for (int e = 0; e < wsgroup::kEffects; ++e) {
        TRadioButton* button = NewControl<TRadioButton>(
            GroupBox8, effects[e].Name, e < 5 ? 12 : 262, 48 + 24 * (e % 5), 246, 20);
        // Each button is stored twice: through the member pointer into its named field, and into
        // WsEffectButtons at its effect number, so an index into that array is the effect value.
        this->*effects[e].Button = button;
        WsEffectButtons.at(static_cast<std::size_t>(e)) = button;
    }
    // The range 1 to 64 matches the record's speed field, and the bar starts at 15.
    WS_Speed = NewControl<TTrackBar>(GroupBox8, "WS_Speed", 12, 172, 496, 32);
    WS_Speed->SetMin(1);
    WS_Speed->SetMax(64);
    WS_Speed->SetPosition(15);
    WS_Speed->SetShowHint(true);
    // Pointers to the four image members, so the loop can set the named fields.
    TImage** images[wsgroup::kColourSlots] = {&Image4, &Image5, &Image6, &Image7};
    for (int k = 0; k < wsgroup::kColourSlots; ++k) {
        // Names run from Image4 to Image7, and each 49-pixel image sits 58 pixels right of the one
        // before.
        TImage* image = NewControl<TImage>(GroupBox8, "Image" + std::to_string(4 + k), 12 + 58 * k,
                                           216, 49, 49);
        // The tag carries the slot number, so the shared WS_ImgClick handler can tell which colour
        // slot was clicked.
        image->SetTag(k);
        image->OnClick = Bind(this, &TMainForm::WS_ImgClick);
        *images[k] = image;
        WsColourImages.at(static_cast<std::size_t>(k)) = image;
    }
    Button33 = NewControl<TButton>(GroupBox8, "Button33", 370, 237, 138, 28, "写入");
    Button33->OnClick = Bind(this, &TMainForm::Button33Click);

    GroupBox18 =
        NewControl<TGroupBox>(TabSheet11, "GroupBox18", 916, 6, 339, 282, "颜色格式与亮度");
    RadioButton34 = NewControl<TRadioButton>(GroupBox18, "RadioButton34", 12, 24, 100, 20, "GRB");
    RadioButton35 = NewControl<TRadioButton>(GroupBox18, "RadioButton35", 120, 24, 100, 20, "RGB");
    // GRB (colour order 0) starts checked.
    RadioButton34->SetChecked(true);
    WS2812_Brightness = NewControl<TTrackBar>(GroupBox18, "WS2812_Brightness", 12, 56, 315, 32);
    WS2812_Brightness->SetMin(0);
    // The upper bound comes from kMaxBrightness, the same 100 that the record allows.
    WS2812_Brightness->SetMax(wsgroup::kMaxBrightness);
    WS2812_Brightness->SetPosition(60);
    WS2812_Brightness->SetShowHint(true);

    // The controls are the shown group's working copy: a change of one is
    // an edit of that group.
    const TNotifyEvent edited = Bind(this, &TMainForm::WsGroupControlChange);
    CheckBox7->OnClick = edited;
    // Each effect button gets the shared edit handler, which needs every array entry filled by the
    // loop above.
    for (TRadioButton* button : WsEffectButtons) {
        button->OnClick = edited;
    }
    RadioButton34->OnClick = edited;
    RadioButton35->OnClick = edited;
    WS_Speed->OnChange = edited;
    WS2812_Brightness->OnChange = edited;
}

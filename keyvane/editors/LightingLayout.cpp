// The switch-LED tab's colour and effect groups, in its left column; the
// indicator groups take the rest of the tab.
#include "MainForm.h"

namespace {

TTrackBar* NewTrackBar(TWinControl* parent, const char* name, int left, int top, int width, int min,
                       int max, int position) {
    TTrackBar* bar = NewControl<TTrackBar>(parent, name, left, top, width, 26);
    bar->SetMax(max);
    bar->SetMin(min);
    bar->SetPosition(position);
    return bar;
}

}  // namespace

void TMainForm::CreateLightingControls() {
    GroupBox3 = NewControl<TGroupBox>(TabSheet10, "GroupBox3", 8, 8, 440, 124, "轴灯颜色");
    Label5 = NewControl<TLabel>(GroupBox3, "Label5", 16, 28, 14, 16, "R");
    Label6 = NewControl<TLabel>(GroupBox3, "Label6", 16, 60, 14, 16, "G");
    Label7 = NewControl<TLabel>(GroupBox3, "Label7", 16, 92, 14, 16, "B");
    TrackBar1 = NewTrackBar(GroupBox3, "TrackBar1", 34, 22, 270, 0, 63, 63);
    TrackBar2 = NewTrackBar(GroupBox3, "TrackBar2", 34, 54, 270, 0, 63, 63);
    TrackBar3 = NewTrackBar(GroupBox3, "TrackBar3", 34, 86, 270, 0, 63, 63);
    Button21 = NewControl<TButton>(GroupBox3, "Button21", 316, 52, 110, 28, "设置颜色");
    Button21->OnClick = Bind(this, &TMainForm::Button21Click);

    GroupBox4 = NewControl<TGroupBox>(TabSheet10, "GroupBox4", 8, 140, 440, 164, "轴灯灯效");
    Label8 = NewControl<TLabel>(GroupBox4, "Label8", 16, 28, 80, 16, "灯效:");
    Label9 = NewControl<TLabel>(GroupBox4, "Label9", 16, 60, 80, 16, "速度:");
    Label10 = NewControl<TLabel>(GroupBox4, "Label10", 16, 92, 80, 16, "参数:");
    TrackBar4 = NewTrackBar(GroupBox4, "TrackBar4", 100, 22, 230, 0, 20, 0);
    TrackBar5 = NewTrackBar(GroupBox4, "TrackBar5", 100, 54, 230, 1, 64, 15);
    TrackBar6 = NewTrackBar(GroupBox4, "TrackBar6", 100, 86, 230, 1, 24, 1);
    Button22 = NewControl<TButton>(GroupBox4, "Button22", 340, 20, 86, 28, "设置");
    Button23 = NewControl<TButton>(GroupBox4, "Button23", 340, 52, 86, 28, "设置");
    Button24 = NewControl<TButton>(GroupBox4, "Button24", 340, 84, 86, 28, "设置");
    Button25 = NewControl<TButton>(GroupBox4, "Button25", 100, 122, 112, 28, "上一个灯效");
    Button26 = NewControl<TButton>(GroupBox4, "Button26", 218, 122, 112, 28, "下一个灯效");
    Button22->OnClick = Bind(this, &TMainForm::Button22Click);
    Button23->OnClick = Bind(this, &TMainForm::Button23Click);
    Button24->OnClick = Bind(this, &TMainForm::Button24Click);
    Button25->OnClick = Bind(this, &TMainForm::Button25Click);
    Button26->OnClick = Bind(this, &TMainForm::Button26Click);
    for (TTrackBar* bar : {TrackBar1, TrackBar2, TrackBar3, TrackBar4, TrackBar5, TrackBar6}) {
        bar->OnChange = Bind(this, &TMainForm::SwitchLedBarChange);
    }
}

// The window's design and its layout by the screen's scale.
#include "Form1.h"

namespace {

TSpeedButton* NewSpeedButton(TForm1* form, const std::string& name, TButtonSymbol symbol,
                             const std::string& hint) {
    auto* button = NewControl<TSpeedButton>(form, name, 0, 8, 23, 22);
    button->SetFlat(true);
    // The design shows the glyphs of the Marlett symbol font ("3", "4", "0",
    // "r", "h"), which exists on one platform only; the buttons draw the
    // same symbols themselves, in the font's colour and at its height.
    button->SetSymbol(symbol);
    button->Font().SetHeight(-ScaleDesignValue(16, form->PixelsPerInch()));
    button->Font().SetColor(clLime);
    button->SetHint(hint);
    button->SetShowHint(true);
    return button;
}

TTimer* NewTimer(TForm1* form, unsigned interval) {
    auto* timer = new TTimer(form);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
}

}  // namespace

void TForm1::CreateDesignedControls() {
    SetBorderStyle(bsNone);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetDesignClientSize(770, 338);
    SetPosition(poScreenCenter);
    OnCloseQuery = Bind(this, &TForm1::FormCloseQuery);
    OnClose = Bind(this, &TForm1::FormClose);

    pb1 = new TPaintBox(this);
    pb1->SetName("pb1");
    pb1->SetAlign(alClient);
    pb1->OnPaint = Bind(this, &TForm1::pb1Paint);
    pb1->OnMouseDown = Bind(this, &TForm1::pb1MouseDown);
    pb1->OnMouseMove = Bind(this, &TForm1::pb1MouseMove);
    pb1->OnMouseUp = Bind(this, &TForm1::pb1MouseUp);

    // Made after pb1, so they lie over it.
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", bsyTriangleLeft, "Previous");
    SpeedButton2 = NewSpeedButton(this, "SpeedButton2", bsyTriangleRight, "Next");
    SpeedButton3 = NewSpeedButton(this, "SpeedButton3", bsyMinimize, "Min To TrayIcon");
    SpeedButton4 = NewSpeedButton(this, "SpeedButton4", bsyClose, "Close");
    SpeedButton5 = NewSpeedButton(this, "SpeedButton5", bsyGear, "Config");
    SpeedButton1->OnClick = Bind(this, &TForm1::SpeedButton1Click);
    SpeedButton2->OnClick = Bind(this, &TForm1::SpeedButton2Click);
    SpeedButton3->OnClick = Bind(this, &TForm1::SpeedButton3Click);
    SpeedButton4->OnClick = Bind(this, &TForm1::SpeedButton4Click);
    SpeedButton5->OnClick = Bind(this, &TForm1::SpeedButton5Click);

    Timer1 = NewTimer(this, 1000);
    Timer2 = NewTimer(this, 20);
    Timer3 = NewTimer(this, 1000);
    // Its ticks only move the bars and marks that the next picture shows:
    // they are counted, and run just before each picture (RunDueFalls).
    Timer3->SetDeferred(true);
    Timer4 = NewTimer(this, 50);
    Timer1->OnTimer = Bind(this, &TForm1::Timer1Timer);
    Timer2->OnTimer = Bind(this, &TForm1::Timer2Timer);
    Timer3->OnTimer = Bind(this, &TForm1::Timer3Timer);
    Timer4->OnTimer = Bind(this, &TForm1::Timer4Timer);

    PopMenu1 = new TPopupMenu(this);
    N1 = PopMenu1->Add("Previous");
    N2 = PopMenu1->Add("Next");
    ShowWindow1 = PopMenu1->Add("Show Window");
    Stop1 = PopMenu1->Add("-");
    Stop2 = PopMenu1->Add("Stop");
    Start1 = PopMenu1->Add("Start");
    N3 = PopMenu1->Add("-");
    Exit1 = PopMenu1->Add("Exit");
    N1->OnClick = Bind(this, &TForm1::SpeedButton1Click);
    N2->OnClick = Bind(this, &TForm1::SpeedButton2Click);
    ShowWindow1->OnClick = Bind(this, &TForm1::ShowWindow1Click);
    Stop2->OnClick = Bind(this, &TForm1::Stop2Click);
    Start1->OnClick = Bind(this, &TForm1::Start1Click);
    Exit1->OnClick = Bind(this, &TForm1::Exit1Click);

    PopMenu2 = new TPopupMenu(this);
    Config1 = PopMenu2->Add("Config");
    Select1 = PopMenu2->Add("Load Config");
    SaveConfig1 = PopMenu2->Add("Save Config");
    Config1->OnClick = Bind(this, &TForm1::Config1Click);
}

// 640 pixels of bars at the screen's scale, the gaps between them and the
// frame. The buttons keep the width the design scaling gave them, touching
// each other, 8 pixels from the right edge: Config, Previous, Next,
// Min To TrayIcon, Close.
void TForm1::LayOut() {
    const float scale = State->DpiScale;
    SetWidth(static_cast<int>(scale * 640 + 161 + 2));
    AlignControls();
    const int top = static_cast<int>(8 * scale);
    const int w = SpeedButton4->Width();
    const int right = Width() - 8;
    TSpeedButton* const row[] = {SpeedButton5, SpeedButton1, SpeedButton2, SpeedButton3,
                                 SpeedButton4};
    for (int i = 0; i < 5; ++i) {
        row[i]->SetLeft(right - (5 - i) * w);
        row[i]->SetTop(top);
    }
}

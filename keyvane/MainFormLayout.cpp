// The main window's design: sizes at 96 pixels per inch, the Chinese design
// captions that the language texts replace. Each editor adds its tab's
// controls from a layout file of its own, called from CreateDesignedControls.
#include "MainForm.h"

// The window cannot be resized or maximised (single border, only the minimise icon), and its
// client area is designed at 1271 by 502 pixels.
void TMainForm::CreateDesignedControls() {
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetDesignClientSize(1271, 502);
    OnCloseQuery = Bind(this, &TMainForm::FormCloseQuery);
    OnClose = Bind(this, &TMainForm::FormClose);

    // The tabs appear in the order of the sheets array below, not in the order of their numbers.
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    PageControl1->OnChange = Bind(this, &TMainForm::PageControl1Change);
    // Member pointers let one loop create each page and store it in its field; ApplyLanguageTexts
    // later replaces these captions with texts 0 to 7.
    const struct {
        TTabSheet* TMainForm::*Sheet;
        const char* Name;
        const char* Caption;
    } sheets[] = {
        {&TMainForm::TabSheet1, "TabSheet1", "功能层配置"},
        {&TMainForm::TabSheet2, "TabSheet2", "触发层配置"},
        {&TMainForm::TabSheet9, "TabSheet9", "宏配置"},
        {&TMainForm::TabSheet8, "TabSheet8", "锁定键配置"},
        {&TMainForm::TabSheet10, "TabSheet10", "轴灯灯效配置"},
        {&TMainForm::TabSheet11, "TabSheet11", "WS2812灯珠配置和指示灯动作配置"},
        {&TMainForm::TabSheet12, "TabSheet12", "自定义背光配置"},
        {&TMainForm::TabSheet13, "TabSheet13", "系统功能"},
    };
    for (const auto& sheet : sheets) {
        TTabSheet* page = new TTabSheet(PageControl1);
        page->SetName(sheet.Name);
        page->SetCaption(sheet.Caption);
        // Stores the page in the field the pointer names, so TabSheet10, for example, receives the
        // fifth page.
        this->*sheet.Sheet = page;
    }

    // The tab builders run only after the loop, because they place their controls on the TabSheet
    // fields it sets.
    CreateFunctionLayerTab();
    CreateMacroTab();
    CreateLockKeyTab();
    CreateCustomPictureTab();
    CreateSystemTab();
    // The trigger-layer tab's sub-tabs first: the layer-state controls lie
    // over the free end of their row.
    CreateTriggerLayerTab();
    CreateLayerStateControls();
    CreateLightingControls();
    CreatePowerAndBuzzerControls();
    CreateIndicatorGroups();
    CreateWs2812Groups();
    CreateIndicatorActionGroups();

    // The lighting-effect page, TabSheet10, is the one shown first.
    PageControl1->SetActivePage(TabSheet10);

    // Timer1 starts disabled, and no interval is set for it here.
    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    Timer1->OnTimer = Bind(this, &TMainForm::Timer1Timer);
    VersionTimer = new TTimer(this);
    VersionTimer->SetName("VersionTimer");
    VersionTimer->SetEnabled(false);
    // Once enabled, VersionTimer ticks every 1000 ms.
    VersionTimer->SetInterval(1000);
    VersionTimer->OnTimer = Bind(this, &TMainForm::VersionTimerTimer);

    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");
}

// Left column: the firmware and device group above the style and language
// group. The right column is left to the power-off and buzzer groups.
void TMainForm::CreateSystemTab() {
    // Sizes are in design pixels; the six buttons form two columns 292 wide, at x 16 and 316, in
    // rows at y 24, 58 and 92.
    GroupBox15 = NewControl<TGroupBox>(TabSheet13, "GroupBox15", 8, 8, 624, 186, "固件升级");
    Button38 = NewControl<TButton>(GroupBox15, "Button38", 16, 24, 292, 28, "切换到BootLoader");
    Button48 = NewControl<TButton>(GroupBox15, "Button48", 316, 24, 292, 28, "刷入硬件配置");
    Button47 = NewControl<TButton>(GroupBox15, "Button47", 16, 58, 292, 28, "恢复默认值");
    Button44 = NewControl<TButton>(GroupBox15, "Button44", 316, 58, 292, 28, "启动键盘固件");
    Button45 = NewControl<TButton>(GroupBox15, "Button45", 16, 92, 292, 28, "选择固件文件");
    Button46 = NewControl<TButton>(GroupBox15, "Button46", 316, 92, 292, 28, "启动刷写过程");
    // Every button starts disabled; Button48Click also disables Button38 and Button48 while its
    // write runs and enables them again afterwards.
    for (TButton* button : {Button38, Button48, Button47, Button44, Button45, Button46}) {
        button->SetEnabled(false);
    }
    Button38->OnClick = Bind(this, &TMainForm::Button38Click);
    Button48->OnClick = Bind(this, &TMainForm::Button48Click);
    Button47->OnClick = Bind(this, &TMainForm::Button47Click);
    Button44->OnClick = Bind(this, &TMainForm::Button44Click);
    Button45->OnClick = Bind(this, &TMainForm::Button45Click);
    Button46->OnClick = Bind(this, &TMainForm::Button46Click);
    Label26 = NewControl<TLabel>(GroupBox15, "Label26", 16, 130, 592, 16);
    // With AutoSize off, the status label keeps its 592-pixel width whatever text Button48Click
    // puts in it.
    Label26->SetAutoSize(false);
    ProgressBar1 = NewControl<TProgressBar>(GroupBox15, "ProgressBar1", 16, 154, 592, 18);

    // Placed 8 pixels below the firmware group: 8 + 186 + 8 = 202.
    GroupBox16 = NewControl<TGroupBox>(TabSheet13, "GroupBox16", 8, 202, 624, 94, "界面风格和语言");
    Label27 = NewControl<TLabel>(GroupBox16, "Label27", 16, 30, 140, 16, "界面风格");
    ComboBox11 = NewControl<TComboBox>(GroupBox16, "ComboBox11", 164, 25, 300, 24);
    // The style list drops down 16 entries at a time.
    ComboBox11->SetDropDownCount(16);
    ComboBox11->OnChange = Bind(this, &TMainForm::ComboBox11Change);
    Label28 = NewControl<TLabel>(GroupBox16, "Label28", 16, 62, 140, 16, "语言");
    ComboBox12 = NewControl<TComboBox>(GroupBox16, "ComboBox12", 164, 57, 300, 24);
    ComboBox12->OnChange = Bind(this, &TMainForm::ComboBox12Change);

    // Right column at x 648 (8 + 624 + 16); OnHwConfig2Data shows it only when bit 0 of the buzzer
    // byte in HwConfigImage is set.
    GroupBox19 = NewControl<TGroupBox>(TabSheet13, "GroupBox19", 648, 202, 607, 240, "蜂鸣器设置");
}

// The trigger-layer tab's design: the five lists on their sub-tabs, the
// layer choices and buttons over the sub-tabs' row, the key picture below.
// Sizes at 96 pixels per inch; the language texts replace the captions.
#include "MainForm.h"

// Builds the trigger-layer tab at runtime inside TabSheet2. A top-aligned page control is filled
// with five sub-tabs from a table of member pointers, so each new sheet is stored in its own
// TabSheet3 to TabSheet7 field, and TabSheet3 is made active. Two layer combo boxes, each listing
// 0 to kTriggerLayerCount - 1 and starting at 0, and five buttons are then placed on TabSheet2
// beside the sub-tabs' row. Each of them has its select or click handler bound to this form. A
// borderless panel starting at y 293, just under the 284-pixel page control, fills the rest of the
// tab.
void TMainForm::CreateTriggerLayerTab() {
    PageControl2 = new TPageControl(TabSheet2);
    PageControl2->SetName("PageControl2");
    PageControl2->SetDesignBounds(0, 0, 1263, 284);
    PageControl2->SetAlign(alTop);
    PageControl2->OnChange = Bind(this, &TMainForm::PageControl2Change);
    const struct {
        TTabSheet* TMainForm::*Sheet;
        const char* Name;
        const char* Caption;
    } sheets[] = {
        {&TMainForm::TabSheet3, "TabSheet3", "Fn键"},
        {&TMainForm::TabSheet4, "TabSheet4", "组合键"},
        {&TMainForm::TabSheet5, "TabSheet5", "连击键"},
        {&TMainForm::TabSheet6, "TabSheet6", "二合一键"},
        {&TMainForm::TabSheet7, "TabSheet7", "长按键"},
    };
    for (const auto& sheet : sheets) {
        TTabSheet* page = new TTabSheet(PageControl2);
        page->SetName(sheet.Name);
        page->SetCaption(sheet.Caption);
        this->*sheet.Sheet = page;
    }
    PageControl2->SetActivePage(TabSheet3);

    // Made after the sub-tabs, so they lie over the free end of their row.
    Label1 = NewControl<TLabel>(TabSheet2, "Label1", 588, 10, 75, 16, "显示功能层：");
    ComboBox1 = NewControl<TComboBox>(TabSheet2, "ComboBox1", 667, 5, 60, 24);
    ComboBox1->OnSelect = Bind(this, &TMainForm::ComboBox1Select);
    Label2 = NewControl<TLabel>(TabSheet2, "Label2", 730, 10, 75, 16, "编辑触发层：");
    ComboBox2 = NewControl<TComboBox>(TabSheet2, "ComboBox2", 808, 5, 60, 24);
    ComboBox2->OnSelect = Bind(this, &TMainForm::ComboBox2Select);
    for (TComboBox* combo : {ComboBox1, ComboBox2}) {
        for (int layer = 0; layer < kTriggerLayerCount; ++layer) {
            combo->Items().Add(std::to_string(layer));
        }
        combo->SetItemIndex(0);
    }
    Button6 = NewControl<TButton>(TabSheet2, "Button6", 875, 3, 68, 24, "读取本层");
    Button7 = NewControl<TButton>(TabSheet2, "Button7", 949, 3, 68, 24, "写入本层");
    Button8 = NewControl<TButton>(TabSheet2, "Button8", 1023, 3, 91, 24, "清空本层");
    Button9 = NewControl<TButton>(TabSheet2, "Button9", 1120, 3, 68, 24, "打开文件");
    Button10 = NewControl<TButton>(TabSheet2, "Button10", 1193, 3, 68, 24, "保存文件");
    Button6->OnClick = Bind(this, &TMainForm::Button6Click);
    Button7->OnClick = Bind(this, &TMainForm::Button7Click);
    Button8->OnClick = Bind(this, &TMainForm::Button8Click);
    Button9->OnClick = Bind(this, &TMainForm::Button9Click);
    Button10->OnClick = Bind(this, &TMainForm::Button10Click);

    Panel10 = NewControl<TPanel>(TabSheet2, "Panel10", 18, 293, 1230, 383);
    Panel10->SetBevelOuter(bvNone);
}

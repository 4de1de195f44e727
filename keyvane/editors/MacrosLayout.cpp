// The macro tab's design: sizes at 96 pixels per inch, the Chinese design
// captions that the language texts replace.
#include <string>

#include "MainForm.h"

void TMainForm::CreateMacroTab() {
    GroupBox1 = NewControl<TGroupBox>(TabSheet9, "GroupBox1", 3, 3, 1257, 54, "宏组选择");
    Label4 = NewControl<TLabel>(GroupBox1, "Label4", 24, 24, 70, 13, "宏组号");
    ComboBox4 = NewControl<TComboBox>(GroupBox1, "ComboBox4", 99, 21, 102, 21);
    for (int group = 0; group < kMacroGroupCount; ++group) {
        ComboBox4->Items().Add(std::to_string(group));
    }
    ComboBox4->SetItemIndex(0);
    ComboBox4->SetDropDownCount(20);
    ComboBox4->OnChange = Bind(this, &TMainForm::ComboBox4Change);
    Button13 = NewControl<TButton>(GroupBox1, "Button13", 240, 19, 75, 25, "读取");
    Button14 = NewControl<TButton>(GroupBox1, "Button14", 336, 19, 75, 25, "写入");
    Button15 = NewControl<TButton>(GroupBox1, "Button15", 432, 19, 75, 25, "保存");
    Button16 = NewControl<TButton>(GroupBox1, "Button16", 528, 19, 75, 25, "加载");
    Button13->OnClick = Bind(this, &TMainForm::Button13Click);
    Button14->OnClick = Bind(this, &TMainForm::Button14Click);
    Button15->OnClick = Bind(this, &TMainForm::Button15Click);
    Button16->OnClick = Bind(this, &TMainForm::Button16Click);

    MacroEdit = NewControl<TListView>(TabSheet9, "MacroEdit", 3, 63, 1257, 408);
    MacroEdit->SetGridLines(true);
    MacroEdit->SetMultiSelect(true);
    MacroEdit->AddColumn("Step ID", ScaleDesignValue(70, PixelsPerInch()));
    MacroEdit->AddColumn("Functions", ScaleDesignValue(600, PixelsPerInch()));
    MacroEdit->OnDblClick = Bind(this, &TMainForm::MacroEditDblClick);
    MacroEdit->OnMouseDown = Bind(this, &TMainForm::MacroEditMouseDown);

    MacroEditPopMenu = new TPopupMenu(this);
    MacroEditPopMenu->SetName("MacroEditPopMenu");
    N5 = MacroEditPopMenu->Add("清除此步");
    N6 = MacroEditPopMenu->Add("清除选中的步");
    N5->SetTag(0);
    N6->SetTag(1);
    N5->OnClick = Bind(this, &TMainForm::N5Click);
    N6->OnClick = Bind(this, &TMainForm::N5Click);
}

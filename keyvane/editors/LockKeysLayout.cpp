// The lock-key tab's design: sizes at 96 pixels per inch, the Chinese design
// captions that the language texts replace.
#include <string>

#include "MainForm.h"

void TMainForm::CreateLockKeyTab() {
    GroupBox2 = NewControl<TGroupBox>(TabSheet8, "GroupBox2", 3, 3, 1257, 54, "锁定键配置");
    Button17 = NewControl<TButton>(GroupBox2, "Button17", 11, 17, 75, 25, "读取");
    Button18 = NewControl<TButton>(GroupBox2, "Button18", 107, 17, 75, 25, "写入");
    Button19 = NewControl<TButton>(GroupBox2, "Button19", 203, 17, 75, 25, "保存");
    Button20 = NewControl<TButton>(GroupBox2, "Button20", 299, 17, 75, 25, "加载");
    Button17->OnClick = Bind(this, &TMainForm::Button17Click);
    Button18->OnClick = Bind(this, &TMainForm::Button18Click);
    Button19->OnClick = Bind(this, &TMainForm::Button19Click);
    Button20->OnClick = Bind(this, &TMainForm::Button20Click);

    LockKeyEdit = NewControl<TListView>(TabSheet8, "LockKeyEdit", 3, 63, 1257, 408);
    LockKeyEdit->SetGridLines(true);
    LockKeyEdit->SetMultiSelect(true);
    LockKeyEdit->AddColumn("Group ID", ScaleDesignValue(70, PixelsPerInch()));
    for (int key = 1; key <= kLockKeysPerGroup; ++key) {
        LockKeyEdit->AddColumn("Key" + std::to_string(key), ScaleDesignValue(145, PixelsPerInch()));
    }
    LockKeyEdit->OnDblClick = Bind(this, &TMainForm::LockKeyEditDblClick);
    LockKeyEdit->OnMouseDown = Bind(this, &TMainForm::LockKeyEditMouseDown);

    KeyLockPopMenu = new TPopupMenu(this);
    KeyLockPopMenu->SetName("KeyLockPopMenu");
    N1 = KeyLockPopMenu->Add("清除此键");
    N2 = KeyLockPopMenu->Add("清除此组");
    N3 = KeyLockPopMenu->Add("-");
    N4 = KeyLockPopMenu->Add("清除选中的组");
    N1->SetTag(0);
    N2->SetTag(1);
    N4->SetTag(2);
    for (TMenuItem* item : {N1, N2, N4}) {
        item->OnClick = Bind(this, &TMainForm::N1Click);
    }
}

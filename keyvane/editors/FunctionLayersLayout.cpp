// The function-layer tab's design: the layer selectors, the panel that holds
// the key picture and the tab's buttons, at 96 pixels per inch with their
// design captions. The layer state's controls on the same tab have a layout
// of their own.
#include <string>

#include "MainForm.h"

void TMainForm::CreateFunctionLayerTab() {
    for (int n = 0; n < kFunctionLayers; ++n) {
        TImage* image =
            NewControl<TImage>(TabSheet1, "Img" + std::to_string(n), 19 + 104 * n, 11, 86, 30);
        image->SetTag(n);
        image->OnClick = Bind(this, &TMainForm::Img0DblClick);
    }
    Panel9 = NewControl<TPanel>(TabSheet1, "Panel9", 19, 72, 1230, 383);
    const struct {
        TButton* TMainForm::*Button;
        const char* Name;
        int Left;
        int Width;
        const char* Caption;
        void (TMainForm::*Click)(TObject*);
    } buttons[] = {
        {&TMainForm::Button1, "Button1", 848, 75, "读取", &TMainForm::Button1Click},
        {&TMainForm::Button2, "Button2", 929, 75, "写入", &TMainForm::Button2Click},
        {&TMainForm::Button3, "Button3", 1010, 99, "清空", &TMainForm::Button3Click},
        {&TMainForm::Button4, "Button4", 1115, 60, "载入", &TMainForm::Button4Click},
        {&TMainForm::Button5, "Button5", 1179, 60, "保存", &TMainForm::Button5Click},
    };
    for (const auto& b : buttons) {
        TButton* button =
            NewControl<TButton>(TabSheet1, b.Name, b.Left, 14, b.Width, 25, b.Caption);
        button->OnClick = Bind(this, b.Click);
        this->*b.Button = button;
    }
}

// The layer-state controls: the function layers' on/off images and their
// apply button on the function-layer tab, the active trigger layer's choice
// and its apply button beside the trigger-layer tabs.
#include <string>

#include "MainForm.h"

void TMainForm::CreateLayerStateControls() {
    for (int n = 0; n < layer_state::kLayers; ++n) {
        TImage* icon =
            NewControl<TImage>(TabSheet1, "FLIcon" + std::to_string(n), 19 + 104 * n, 47, 86, 21);
        icon->SetTag(n);
        icon->OnMouseDown = Bind(this, &TMainForm::FLIcon0MouseDown);
    }
    Button11 = NewControl<TButton>(TabSheet1, "Button11", 848, 43, 75, 25, "应用");
    Button11->OnClick = Bind(this, &TMainForm::Button11Click);

    Label3 = NewControl<TLabel>(TabSheet2, "Label3", 408, 8, 75, 16);
    Label3->SetAlignment(taRightJustify);
    Label3->SetCaption("当前触发层:");
    ComboBox3 = NewControl<TComboBox>(TabSheet2, "ComboBox3", 487, 5, 60, 21);
    for (int n = 0; n < layer_state::kLayers; ++n) {
        ComboBox3->Items().Add(std::to_string(n));
    }
    ComboBox3->SetItemIndex(0);
    ComboBox3->OnChange = Bind(this, &TMainForm::ComboBox3Change);
    Button12 = NewControl<TButton>(TabSheet2, "Button12", 550, 3, 33, 24, "OK");
    Button12->OnClick = Bind(this, &TMainForm::Button11Click);
}

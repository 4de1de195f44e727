// The macro editor: the steps of one of the keyboard's 100 macro groups in a
// list, edited through the key-function picker and cleared from a popup menu.
#include <algorithm>
#include <cstring>
#include <string>

#include "AreaFiles.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "vcl/Mouse.h"

static_assert(kMacroGroupFile.Size == kMacroGroupSize);

namespace {

// A macro step's description in the macro editor's context.
constexpr int kMacroContext = 2;

bool IsMacroGroup(int group) {
    return group >= 0 && group < kMacroGroupCount;
}

bool IsMacroStep(int step) {
    return step >= 0 && step < kMacroSteps;
}

KeyFunction StepOf(const MacroGroup& group, int step) {
    KeyFunction function;
    std::memcpy(&function, group.data() + MacroStepOffset(step), sizeof function);
    return function;
}

void ClearStep(MacroGroup& group, int step) {
    std::fill_n(group.begin() + static_cast<std::ptrdiff_t>(MacroStepOffset(step)), kMacroStepSize,
                std::uint8_t{0});
}

// The step a mouse action is meant for: the row under the mouse, else the
// first selected row; -1 when there is neither. The first selected row alone
// would send a click on one row of a larger selection to another step.
int StepAt(const TListView& list, int x, int y) {
    const int row = list.RowAt(x, y);
    return row >= 0 ? row : list.ItemIndex();
}

}  // namespace

void TMainForm::InitMacroEdit() {
    for (int step = 0; step < kMacroSteps; ++step) {
        MacroEdit->AddItem(std::to_string(step));
    }
}

void TMainForm::RefreshMacroEdit(int Group) {
    if (!IsMacroGroup(Group)) {
        return;
    }
    std::string text;
    for (int step = 0; step < kMacroSteps; ++step) {
        const KeyFunction function = StepOf(MacroGroup[static_cast<std::size_t>(Group)], step);
        KeyFunctionDescription(&function, kMacroContext, text);
        MacroEdit->SetCell(step, 1, text);
    }
}

void TMainForm::ComboBox4Change(TObject*) {
    RefreshMacroEdit(ComboBox4->ItemIndex());
}

void TMainForm::MacroEditDblClick(TObject*) {
    const int group = ComboBox4->ItemIndex();
    const TPoint at = MacroEdit->ScreenToClient(CursorPos());
    const int step = StepAt(*MacroEdit, at.X, at.Y);
    if (!IsMacroGroup(group) || !IsMacroStep(step)) {
        return;
    }
    ::MacroGroup& steps = MacroGroup[static_cast<std::size_t>(group)];
    if (!PickKeyFunction(steps.data() + MacroStepOffset(step), 2)) {
        return;
    }
    std::string text;
    const KeyFunction function = StepOf(steps, step);
    KeyFunctionDescription(&function, kMacroContext, text);
    MacroEdit->SetCell(step, 1, text);
}

void TMainForm::MacroEditMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight) {
        return;
    }
    const int step = StepAt(*MacroEdit, X, Y);
    if (!IsMacroStep(step)) {
        return;
    }
    MacroPopupStep = step;
    const TPoint at = CursorPos();
    MacroEditPopMenu->Popup(at.X, at.Y);
}

void TMainForm::N5Click(TObject* Sender) {
    const int group = ComboBox4->ItemIndex();
    if (!IsMacroGroup(group)) {
        return;
    }
    ::MacroGroup& steps = MacroGroup[static_cast<std::size_t>(group)];
    const int tag = static_cast<TMenuItem*>(Sender)->Tag();
    for (int step = 0; step < kMacroSteps; ++step) {
        const bool chosen = tag == 0 ? step == MacroPopupStep : MacroEdit->Selected(step);
        if (chosen) {
            ClearStep(steps, step);
            Areas.Edited(steps.data() + MacroStepOffset(step), sizeof(KeyFunction));
            MacroEdit->SetCell(step, 1, "");
        }
    }
}

void TMainForm::Button13Click(TObject*) {
    const int group = ComboBox4->ItemIndex();
    if (!RequireLink(LINK_KEYBOARD) || !IsMacroGroup(group)) {
        return;
    }
    StartDownload(Button13, CMD_MACRO_DATA, CMD_READ_MACRO, static_cast<std::uint8_t>(group), 0);
}

// The reply names its group; it is kept there and shown only when that group
// is the one on screen, so the list never shows one group while the edits,
// uploads and files act on another.
void TMainForm::OnMacroGroupData(const std::uint8_t Frame[64]) {
    const std::optional<int> group = TakeReply(CMD_MACRO_DATA, Frame);
    if (group && *group == ComboBox4->ItemIndex()) {
        MacroGroupView.Request();
    }
}

void TMainForm::Button14Click(TObject*) {
    const int group = ComboBox4->ItemIndex();
    if (!IsMacroGroup(group) || !MayWrite(MacroGroup[static_cast<std::size_t>(group)])) {
        return;
    }
    UploadBlock(Button14, CMD_MACRO_DATA, static_cast<std::uint16_t>(group),
                MacroGroup[static_cast<std::size_t>(group)].data(), kMacroGroupSize);
}

void TMainForm::Button15Click(TObject*) {
    const int group = ComboBox4->ItemIndex();
    if (IsMacroGroup(group)) {
        SaveAreaFile(kMacroGroupFile, MacroGroup[static_cast<std::size_t>(group)].data());
    }
}

void TMainForm::Button16Click(TObject*) {
    const int group = ComboBox4->ItemIndex();
    if (IsMacroGroup(group) &&
        LoadAreaFile(kMacroGroupFile, MacroGroup[static_cast<std::size_t>(group)].data())) {
        RefreshMacroEdit(group);
    }
}

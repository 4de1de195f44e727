#pragma once
// The editors' lists against the simulated keyboard: the window is shown on
// the editor's tab, as the tests click into the lists, and a download or
// upload runs until its button comes on again.

#include <cstring>
#include <string>

#include "FuncSelect.h"
#include "KbdsimWindowFixture.h"
#include "KeyFunction.h"

class EditorListFixture : public KbdsimWindowFixture {
protected:
    TMainForm& ConnectedOn(TTabSheet* TMainForm::*sheet) {
        TMainForm& form = StartWith();
        ConnectKeyboard(form);
        form.Show();
        form.PageControl1->SetActivePage(form.*sheet);
        ProcessMessages();
        recorder_->Clear();
        return form;
    }

    // Presses a transfer button and waits until it is enabled again.
    void Transfer(TButton* button) {
        Press(button);
        ASSERT_TRUE(PumpUntil([&] { return button->Enabled(); })) << button->Name();
    }

    std::string Described(const KeyFunction& function, int context) {
        std::string text;
        form_->KeyFunctionDescription(&function, context, text);
        return text;
    }

    static TPoint Middle(const TListView* list, int row, int column) {
        const TRect r = list->CellRect(row, column);
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static void RightClick(TListView* list, int row, int column) {
        const TPoint at = Middle(list, row, column);
        ClickAt(*list, at.X, at.Y, mbRight);
    }
    static void DoubleClick(TListView* list, int row, int column, TShiftState shift = 0) {
        list->MakeVisible(row);
        const TPoint at = Middle(list, row, column);
        DoubleClickAt(*list, at.X, at.Y, shift);
    }
    // The picker's answer: a click on one of its named controls, or on none
    // (closed without a choice).
    void AnswerPicker(const char* control) {
        modal_.AnswerForm([control](TForm& picker) {
            if (auto* chosen = dynamic_cast<TControl*>(picker.FindComponent(control))) {
                ClickAt(*chosen, chosen->Width() / 2, chosen->Height() / 2);
            }
        });
    }
    kbdsim::DeviceAreas SimAreas() {
        return sim_->WithModel([](kbdsim::KeyboardModel& model) { return model.Areas(); });
    }

    static void Select(TListView* list, std::initializer_list<int> rows) {
        list->SetItemIndex(-1);
        for (int row : rows) {
            list->SetSelected(row, true);
        }
    }
};

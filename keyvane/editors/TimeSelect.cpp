/*
 * Builds the time picker's controls in code, moves it to the mouse and opens the field on the
 * caller's number, or on min without one. Every change parses the field with FieldNumber and keeps
 * the verdict in Valid and in the colours of the field and the limits line. OK writes the number
 * through Result and ends the modal loop with mrOk; an invalid field or a null Result keeps the
 * window open. TSel points at the picker from construction until it is destroyed.
 */
#include "TimeSelect.h"

#include <optional>
#include <string>

#include "NumberText.h"
#include "vcl/Mouse.h"

TTSel* TSel = nullptr;

namespace {

constexpr TColor kValidColor = 0x008000;
constexpr TColor kInvalidColor = 0x0000FF;

}  // namespace

TTSel::TTSel(TComponent* Owner, int min, int max, int* result) : TForm(Owner) {
    TSel = this;
    SetCaption("Input a number for time");
    SetBorderStyle(bsDialog);
    SetDesignClientSize(284, 80);
    Label2 = NewControl<TLabel>(this, "Label2", 24, 15, 200, 13);
    Label2->Font().SetColor(kValidColor);
    Edit1 = NewControl<TEdit>(this, "Edit1", 24, 42, 121, 21);
    Edit1->SetText("0");
    Label1 = NewControl<TLabel>(this, "Label1", 151, 45, 14, 13, "ms");
    Button1 = NewControl<TButton>(this, "Button1", 186, 40, 75, 25, "OK");
    Button1->SetDefault(true);
    Edit1->OnKeyPress = Bind(this, &TTSel::Edit1KeyPress);
    Edit1->OnChange = Bind(this, &TTSel::Edit1Change);
    Button1->OnClick = Bind(this, &TTSel::Button1Click);

    const TPoint at = CursorPos();
    // Moves the window to the mouse, keeping the size set above.
    SetBounds(at.X, at.Y, Width(), Height());
    Result = result;
    Min = min;
    Max = max;
    Label2->SetCaption("Limit:" + std::to_string(min) + " <= Value <=  " + std::to_string(max));
    // It opens on the caller's value, selected, so that typing replaces it.
    Edit1->SetText(std::to_string(result != nullptr ? *result : min));
    Edit1->SelectAll();
    // A value of 0 leaves the text as it was, so no change reports it:
    // judge the first text here, whatever it is.
    Edit1Change(Edit1);
}

TTSel::~TTSel() {
    if (TSel == this) {
        TSel = nullptr;
    }
}

void TTSel::Edit1KeyPress(TObject*, char& Key) {
    if (Key == '\b') {
        return;
    }
    // Digits only, and at most six outside the selection, so typing over a selection still works.
    if (Key < '0' || Key > '9' || Edit1->UnselectedText().size() >= 6) {
        Key = 0;
    }
}

// An empty field is valid: it keeps the caller's value.
void TTSel::Edit1Change(TObject*) {
    const std::string text = Edit1->Text();
    const std::optional<std::int32_t> value = FieldNumber(text, Min);
    // With Min 10 and Max 500, "600" turns both red, while "250" or an empty field turns them
    // green.
    Valid = text.empty() || (value && *value >= Min && *value <= Max) ? 1 : 0;
    const TColor color = Valid != 0 ? kValidColor : kInvalidColor;
    Label2->Font().SetColor(color);
    Edit1->Font().SetColor(color);
}

void TTSel::Button1Click(TObject*) {
    if (Valid == 0 || Result == nullptr) {
        return;
    }
    const std::string text = Edit1->Text();
    if (!text.empty()) {
        const std::optional<std::int32_t> value = FieldNumber(text, Min);
        if (!value) {
            return;
        }
        *Result = *value;
    }
    SetModalResult(mrOk);
}

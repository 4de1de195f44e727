/*
 * Builds the number picker at the mouse with one button per number of the range, each carrying its
 * number in its Tag. A click copies that Tag through Result and ends the modal loop with mrOk.
 * nSelect points at the picker from construction until it is destroyed.
 */
#include "NumSelect.h"

#include <string>

#include "vcl/Mouse.h"

TnSelect* nSelect = nullptr;

TnSelect::TnSelect(TComponent* Owner, int cols, int rows, int first, int last, int* result,
                   float scale)
    : TForm(Owner) {
    nSelect = this;
    SetCaption("Choice a Num");
    SetBorderStyle(bsDialog);
    const TPoint at = CursorPos();
    // The window grows 32 pixels per button plus margins and is then scaled: 8 columns and 4 rows
    // at 1.5 give (256 + 48) × 1.5 = 456 by (128 + 70) × 1.5 = 297.
    SetBounds(at.X, at.Y, static_cast<int>(static_cast<float>(cols * 32 + 48) * scale),
              static_cast<int>(static_cast<float>(rows * 32 + 70) * scale));
    Cols = cols;
    Rows = rows;
    First = first;
    Last = last;
    Result = result;
    Scale = scale;
    BuildButtons();
}

TnSelect::~TnSelect() {
    // Cleared only while it still points here, so deleting an older picker leaves a newer one's
    // pointer alone.
    if (nSelect == this) {
        nSelect = nullptr;
    }
}

// Row by row from the top left. The grid ends the range: numbers past its
// last button are not offered, and a last number below the first offers none.
void TnSelect::BuildButtons() {
    int number = First;
    for (int i = 0; i < Rows; ++i) {
        for (int j = 0; j < Cols; ++j) {
            if (number > Last) {
                return;
            }
            auto* button = new TButton(this);
            button->SetBounds(22 + 32 * j, 22 + 32 * i, 32, 32);
            button->SetCaption(std::to_string(number));
            button->SetTag(number);
            button->OnClick = Bind(this, &TnSelect::ButtonClick);
            // Returning on Last before the increment keeps number from stepping past Last, even
            // when Last is INT32_MAX.
            if (number == Last) {
                return;
            }
            ++number;
        }
    }
}

void TnSelect::ButtonClick(TObject* Sender) {
    auto* button = dynamic_cast<TButton*>(Sender);
    if (button == nullptr || Result == nullptr) {
        return;
    }
    *Result = button->Tag();
    SetModalResult(mrOk);
}

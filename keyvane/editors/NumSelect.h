#pragma once
// The number picker: the numbers of a range as a grid of buttons, opened at
// the mouse. One click writes the number through the caller's pointer and
// closes the dialog; closed any other way, the number stays as it was.

#include <cstdint>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TnSelect : public TForm {
public:
    // `cols` x `rows` buttons from `first`, at most up to `last`; the window
    // is sized by `scale` (the main window's DpiScale), the buttons are not.
    TnSelect(TComponent* Owner, int cols, int rows, int first, int last, int* result, float scale);
    ~TnSelect() override;

    void BuildButtons();
    void ButtonClick(TObject* Sender);

    std::int32_t Cols = 0;
    std::int32_t Rows = 0;
    std::int32_t First = 0;
    std::int32_t Last = 0;
    int* Result = nullptr;
    float Scale = 1;
};

// The number picker while it exists.
extern TnSelect* nSelect;

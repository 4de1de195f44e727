#pragma once
// The time picker: a number of milliseconds between two limits, typed into
// one field and taken with OK (or Enter). It opens at the mouse on the
// caller's number; the limits stand above the field, and the field and that
// line turn green while the number is within them and red while it is not.
// Closed without a valid OK, or with the field left empty, the caller's
// number stays as it was.

#include <cstdint>

#include "vcl/Edit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TTSel : public TForm {
public:
    TTSel(TComponent* Owner, int min, int max, int* result);
    ~TTSel() override;

    TLabel* Label2 = nullptr;  // the limits
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;  // "ms"
    TButton* Button1 = nullptr;

    void Edit1KeyPress(TObject* Sender, char& Key);
    void Edit1Change(TObject* Sender);
    void Button1Click(TObject* Sender);

    int* Result = nullptr;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::uint8_t Valid = 0;
};

// The time picker while it exists.
extern TTSel* TSel;

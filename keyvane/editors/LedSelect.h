#pragma once
// The LED picker: the keyboard's keys as pictures, one image per key; a
// click on a key gives that key's switch LED and matrix position. It sends
// nothing. Made on demand, shown modally, deleted by its caller.

#include <array>
#include <vector>

#include "HwConfigLayout.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TMainForm;

class TLedSel : public TForm {
public:
    // The four results are written only when the user clicks a key; the
    // caller preloads them.
    TLedSel(TComponent* Owner, TMainForm* main, int* ledByte0, int* ledByte1, int* column, int* row,
            float scale);
    ~TLedSel() override;

    void BuildKeyPicture();
    void IconClicks(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TPanel* Panel1 = nullptr;

    // The images of the keys shown, in the order they were made.
    const std::vector<TImage*>& KeyImages() const { return keyImages_; }

private:
    // What a click on a key gives: its key table bytes 0 and 1 (bits 0-6),
    // column and row.
    struct SwitchLedChoice {
        int LedByte0 = 0;
        int LedByte1 = 0;
        int Column = 0;
        int Row = 0;
    };

    TMainForm* main_;
    int* ledByte0_;
    int* ledByte1_;
    int* column_;
    int* row_;
    float scale_;
    std::vector<TImage*> keyImages_;
    std::array<SwitchLedChoice, kKeyCount> choices_{};
};

// The picker while it exists.
extern TLedSel* LedSel;

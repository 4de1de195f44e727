/*
 * Builds the picker's key images from the key table, keeps each key's LED bytes and matrix
 * position indexed by key number, and on a click writes them through the caller's pointers and
 * ends the modal loop. LedSel is set on construction and cleared on destruction only if it still
 * points at this dialog.
 */
#include "LedSelect.h"

#include "KeyTableWalker.h"
#include "MainForm.h"

TLedSel* LedSel = nullptr;

TLedSel::TLedSel(TComponent* Owner, TMainForm* main, int* ledByte0, int* ledByte1, int* column,
                 int* row, float scale)
    : TForm(Owner),
      main_(main),
      ledByte0_(ledByte0),
      ledByte1_(ledByte1),
      column_(column),
      row_(row),
      scale_(scale) {
    LedSel = this;
    SetName("LedSel");
    SetCaption("Choice a Led");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(poScreenCenter);
    SetDesignClientSize(1230, 383);
    Panel1 = NewControl<TPanel>(this, "Panel1", 0, 0, 1230, 383);
    Panel1->SetBevelOuter(bvNone);
    OnClose = Bind(this, &TLedSel::FormClose);
    keyImages_.reserve(kKeyTableColumns * kKeyTableRows);
    BuildKeyPicture();
}

TLedSel::~TLedSel() {
    if (LedSel == this) {
        LedSel = nullptr;
    }
}

void TLedSel::BuildKeyPicture() {
    for (const KeyCell& cell : KeyTableCells(main_->HwConfigImage, scale_)) {
        if (main_->IsHiddenKey(cell.KeyNumber)) {
            continue;
        }
        auto* image = new TImage(Panel1);
        image->SetTag(cell.KeyNumber);
        image->SetBounds(cell.Left, cell.Top, cell.Width, cell.Height);
        // A key with no image keeps its zero choice; a duplicate key number overwrites the earlier
        // cell's choice.
        choices_.at(static_cast<std::size_t>(cell.KeyNumber)) =
            SwitchLedChoice{cell.LedFirst, cell.LedSecond, cell.Column, cell.Row};
        image->OnClick = Bind(this, &TLedSel::IconClicks);
        // Labels come from function layer 0.
        main_->DrawKeyIcon(image, 0);
        keyImages_.push_back(image);
    }
}

// The image clicked is still running this handler: the dialog ends through
// its modal result, and the images go with the dialog once its caller has
// deleted it.
void TLedSel::IconClicks(TObject* Sender) {
    auto* image = dynamic_cast<TImage*>(Sender);
    // Tag holds the key number, so it indexes choices_.
    if (image == nullptr || image->Tag() < 0 || image->Tag() >= kKeyCount) {
        return;
    }
    const SwitchLedChoice& choice = choices_.at(static_cast<std::size_t>(image->Tag()));
    *ledByte0_ = choice.LedByte0;
    *ledByte1_ = choice.LedByte1;
    *column_ = choice.Column;
    *row_ = choice.Row;
    SetModalResult(mrOk);
}

// Closed by its window button: no image handler is running then.
void TLedSel::FormClose(TObject*, TCloseAction&) {
    // Clearing the list keeps KeyImages from handing out deleted images.
    for (TImage* image : keyImages_) {
        delete image;
    }
    keyImages_.clear();
}

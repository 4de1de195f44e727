/*
 * Fills a swatch image with one colour and reads that colour back from its corner pixel, converts
 * between TColor and the lighting block's red-green-blue bytes, and lets the user pick a colour in
 * the shared colour dialog.
 */
#include "ColourSwatch.h"

#include "MainForm.h"

void FillSwatch(TImage* Swatch, TColor Colour) {
    TCanvas* canvas = Swatch->Canvas();
    canvas->Brush().Color = Colour;
    canvas->Brush().Style = bsSolid;
    canvas->FillRect(Rect(0, 0, Swatch->Width(), Swatch->Height()));
}

TColor SwatchColour(TImage* Swatch) {
    return Swatch->Canvas()->Pixel(0, 0);
}

TColor StoredColour(const LightingBlock& Block, std::size_t Offset) {
    return RGB(Block.at(Offset), Block.at(Offset + 1), Block.at(Offset + 2));
}

void StoreColour(LightingBlock& Block, std::size_t Offset, TColor Colour) {
    Block.at(Offset) = GetRValue(Colour);
    Block.at(Offset + 1) = GetGValue(Colour);
    Block.at(Offset + 2) = GetBValue(Colour);
}

// Colour seeds the dialog and is overwritten only when the user confirms; on cancel it keeps its
// value and the result is false.
bool TMainForm::PickColour(TColor& Colour) {
    ColorDialog1->Color = Colour;
    if (!ColorDialog1->Execute()) {
        return false;
    }
    Colour = ColorDialog1->Color;
    return true;
}

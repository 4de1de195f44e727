#pragma once
// The colour swatches of the lighting editors: an image filled with one
// colour, and that colour as the lighting block stores it (red, green, blue).

#include <cstddef>

#include "LightingBlock.h"
#include "vcl/ExtCtrls.h"

void FillSwatch(TImage* Swatch, TColor Colour);
TColor SwatchColour(TImage* Swatch);
// The three bytes at Offset: red, green, blue.
TColor StoredColour(const LightingBlock& Block, std::size_t Offset);
void StoreColour(LightingBlock& Block, std::size_t Offset, TColor Colour);

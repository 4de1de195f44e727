// One key of a key picture: its number, and the short labels of the two key
// functions a function layer gives it, with their descriptions as the hint.
// The function-layer tab, the trigger-layer tab and the LED picker draw
// their keys with it.
#include <cstring>
#include <string>

#include "FunctionLayer.h"
#include "MainForm.h"

namespace {

constexpr TColor kIconFill = 0xFFB56A;
constexpr TColor kIconInk = 0x977326;

KeyFunction SlotAt(const FunctionLayerArea& layer, std::size_t offset) {
    KeyFunction function;
    std::memcpy(&function, layer.data() + offset, sizeof function);
    return function;
}

}  // namespace

void TMainForm::DrawKeyIcon(TImage* Image, std::uint8_t Layer) {
    const int key = Image->Tag();
    if (Layer >= kFunctionLayers || key < 0 || key >= kFunctionLayerKeys) {
        return;
    }
    const FunctionLayerArea& layer = FunctionLayer[Layer];
    const KeyFunction slotA = SlotAt(layer, SlotAOffset(key));
    const KeyFunction slotB = SlotAt(layer, SlotBOffset(key));
    const int w = Image->Width();
    const int h = Image->Height();
    TCanvas* canvas = Image->Canvas();

    canvas->Brush().Color = kIconFill;
    canvas->Brush().Style = bsSolid;
    canvas->Pen().Color = kIconInk;
    canvas->Pen().Style = psSolid;
    canvas->Rectangle(0, 0, w, h);
    canvas->Pen().Style = psDot;
    canvas->MoveTo(5, h / 2);
    canvas->LineTo(w - 5, h / 2);
    canvas->Pen().Style = psSolid;

    // The key number is placed by the main window's font, as every key
    // picture places it.
    const std::string number = std::to_string(key);
    TCanvas* measure = Canvas();
    canvas->Font().SetColor(kIconInk);
    canvas->Font().SetSize(8);
    canvas->Font().SetStyle(0);
    canvas->TextOut(w - measure->TextWidth(number) - 4, h / 2 - measure->TextHeight(number) / 2,
                    number);

    canvas->Font().SetColor(clWhite);
    canvas->Font().SetStyle(fsBold);
    std::string label;
    KeyFunctionLabel(&slotB, 0, label);
    canvas->TextOut(w / 2 - canvas->TextWidth(label) / 2 - 1, 5, label);
    KeyFunctionLabel(&slotA, 0, label);
    canvas->TextOut(w / 2 - canvas->TextWidth(label) / 2 - 1, h / 2 + 5, label);

    std::string upper;
    std::string lower;
    KeyFunctionDescription(&slotB, 0, upper);
    KeyFunctionDescription(&slotA, 0, lower);
    Image->SetHint(LookupText(220) + upper + "\r\n" + LookupText(221) + lower);
    Image->SetShowHint(true);
}

// The layer state: which function layers are on and which has the top
// priority, painted in eight small images; the active trigger layer in a
// drop-down list. Read once in the chain of reads after connecting, written
// back with either tab's apply button.
#include <string>

#include "MainForm.h"
#include "ProtocolCodes.h"

namespace {

constexpr TColor kLayerOnColor = 0x99E173;
constexpr TColor kLayerOffColor = 0xBBBBBB;
constexpr TColor kTopLayerColor = 0x4080FF;

bool IsLayer(int layer) {
    return layer >= 0 && layer < layer_state::kLayers;
}

}  // namespace

void TMainForm::InitFLIcons() {
    for (int n = 0; n < layer_state::kLayers; ++n) {
        FLIcons[static_cast<std::size_t>(n)] =
            dynamic_cast<TImage*>(FindComponent("FLIcon" + std::to_string(n)));
    }
    DrawFLIcons();
}

void TMainForm::PaintFLIcon(int Layer, TColor Color) {
    TImage* icon = FLIcons.at(static_cast<std::size_t>(Layer));
    TCanvas* canvas = icon->Canvas();
    const int w = icon->Width();
    const int h = icon->Height();
    canvas->Pen().Style = psSolid;
    canvas->Brush().Style = bsSolid;
    canvas->Brush().Color = Color;
    canvas->FillRect(TRect{0, 0, w, h});
    canvas->Brush().Style = bsClear;
    canvas->Pen().Color = 0x00ECEC;
    canvas->Rectangle(0, 0, w, h);
    canvas->Pen().Color = 0x977326;
    canvas->Rectangle(1, 1, w - 1, h - 1);
    canvas->Font().SetStyle(fsBold);
    const std::string text = "L" + std::to_string(icon->Tag());
    TCanvas* measure = Canvas();
    canvas->TextOut(w / 2 - measure->TextWidth(text) / 2, h / 2 - measure->TextHeight(text) / 2,
                    text);
}

// A top-priority byte above 7 names no layer: the layers are painted by
// their on/off bytes and nothing is written, so the bytes stay as received.
void TMainForm::DrawFLIcons() {
    for (int n = 0; n < layer_state::kLayers; ++n) {
        PaintFLIcon(n, LayerState[layer_state::LayerOn(n)] != 0 ? kLayerOnColor : kLayerOffColor);
    }
    const int top = LayerState[layer_state::kTopLayer];
    if (!IsLayer(top)) {
        return;
    }
    LayerState[layer_state::LayerOn(top)] = 1;
    PaintFLIcon(top, kTopLayerColor);
}

void TMainForm::FLIcon0MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    const int layer = static_cast<TComponent*>(Sender)->Tag();
    if (Button == mbLeft) {
        ToggleFunctionLayer(layer);
    } else if (Button == mbRight) {
        SetTopFunctionLayer(layer);
    }
}

void TMainForm::ToggleFunctionLayer(int Layer) {
    if (!IsLayer(Layer)) {
        return;
    }
    std::uint8_t& on = LayerState[layer_state::LayerOn(Layer)];
    // The top-priority layer cannot be switched off.
    if (Layer == LayerState[layer_state::kTopLayer]) {
        on = 1;
        return;
    }
    on = on == 0 ? 1 : 0;
    Areas.Edited(LayerState);
    PaintFLIcon(Layer, on != 0 ? kLayerOnColor : kLayerOffColor);
}

// The former top-priority layer stays on.
void TMainForm::SetTopFunctionLayer(int Layer) {
    if (!IsLayer(Layer)) {
        return;
    }
    for (int n = 0; n < layer_state::kLayers; ++n) {
        PaintFLIcon(n, LayerState[layer_state::LayerOn(n)] != 0 ? kLayerOnColor : kLayerOffColor);
    }
    LayerState[layer_state::kTopLayer] = static_cast<std::uint8_t>(Layer);
    LayerState[layer_state::LayerOn(Layer)] = 1;
    Areas.Edited(LayerState);
    PaintFLIcon(Layer, kTopLayerColor);
}

void TMainForm::ComboBox3Change(TObject*) {
    if (IsLayer(ComboBox3->ItemIndex())) {
        LayerState[layer_state::kTriggerLayer] = static_cast<std::uint8_t>(ComboBox3->ItemIndex());
        Areas.Edited(LayerState);
    }
}

void TMainForm::ShowActiveTriggerLayer() {
    const int layer = LayerState[layer_state::kTriggerLayer];
    if (IsLayer(layer)) {
        ComboBox3->SetItemIndex(layer);
    }
}

void TMainForm::Button11Click(TObject* Sender) {
    if (!MayWrite(LayerState)) {
        return;
    }
    UploadBlock(static_cast<TControl*>(Sender), CMD_LAYER_STATE_DATA, 0, LayerState.data(),
                kLayerStateSize);
}

// A step of the chain of reads after connecting: every complete layer state
// asks for the lighting block.
void TMainForm::OnLayerStateData(const std::uint8_t Frame[64]) {
    if (!TakeReply(CMD_LAYER_STATE_DATA, Frame)) {
        return;
    }
    DrawFLIcons();
    ShowActiveTriggerLayer();
    StartDownload(nullptr, CMD_LIGHTING_DATA, CMD_READ_LIGHTING, 0, 0);
}

// The function-layer tab: eight layer selectors, the key picture of the
// layer shown, the mouse edits of its keys, and its transfers and files.
#include <cstring>

#include "KeyTableWalker.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "vcl/Dialogs.h"

static_assert(kFunctionLayerFile.Size == kFunctionLayerSize);

namespace {

constexpr TColor kSelectedTab = 0x4080FF;
constexpr TColor kTab = 0xFFA54A;

}  // namespace

void TMainForm::InitLayerTabs() {
    for (int n = 0; n < kFunctionLayers; ++n) {
        LayerTabImages[n] = static_cast<TImage*>(FindComponent("Img" + std::to_string(n)));
    }
    Img0DblClick(LayerTabImages[0]);
}

void TMainForm::Img0DblClick(TObject* Sender) {
    const int layer = static_cast<TComponent*>(Sender)->Tag();
    if (layer < 0 || layer >= kFunctionLayers) {
        return;
    }
    CurrentFunctionLayer = layer;
    for (int n = 0; n < kFunctionLayers; ++n) {
        DrawLayerTab(LayerTabImages[n], n == CurrentFunctionLayer);
    }
    BuildFunctionLayerIcons(CurrentFunctionLayer);
}

void TMainForm::DrawLayerTab(TImage* Image, bool Selected) {
    const int w = Image->Width();
    const int h = Image->Height();
    TCanvas* canvas = Image->Canvas();
    canvas->Brush().Color = Selected ? kSelectedTab : kTab;
    canvas->Brush().Style = bsSolid;
    canvas->Font().SetColor(Selected ? clWhite : clBlack);
    canvas->Pen().Style = psSolid;
    canvas->Pen().Color = 0x00ECEC;
    canvas->Rectangle(0, 0, w, h);
    canvas->Pen().Color = 0x977326;
    canvas->Rectangle(1, 1, w - 1, h - 1);
    canvas->Font().SetStyle(fsBold);
    const std::string text = "Layer" + std::to_string(Image->Tag());
    TCanvas* measure = Canvas();
    canvas->TextOut(w / 2 - measure->TextWidth(text) / 2, h / 2 - measure->TextHeight(text) / 2,
                    text);
}

// The parameter is not used: the picture always shows the layer selected.
void TMainForm::BuildFunctionLayerIcons(int) {
    for (TImage* icon : FunctionLayerIcons) {
        delete icon;
    }
    FunctionLayerIcons.clear();
    for (const KeyCell& cell : KeyTableCells(HwConfigImage, DpiScale)) {
        auto* icon = new TImage(Panel9);
        icon->SetTag(cell.KeyNumber);
        icon->SetBounds(cell.Left, cell.Top, cell.Width, cell.Height);
        icon->OnMouseDown = Bind(this, &TMainForm::OnFLIconClick);
        DrawKeyIcon(icon, static_cast<std::uint8_t>(CurrentFunctionLayer));
        FunctionLayerIcons.push_back(icon);
    }
}

void TMainForm::RedrawFunctionLayerKey(int Key) {
    for (TImage* icon : FunctionLayerIcons) {
        if (icon->Tag() == Key) {
            DrawKeyIcon(icon, static_cast<std::uint8_t>(CurrentFunctionLayer));
        }
    }
}

void TMainForm::OnFLIconClick(TObject* Sender, TMouseButton Button, TShiftState, int, int Y) {
    // Everything needed is taken from the icon now: the picker is modal, and
    // a reply or a new hardware description may rebuild the picture (and
    // delete this icon) while it is open.
    const auto* icon = static_cast<const TImage*>(Sender);
    const int key = icon->Tag();
    const bool upper = Y < icon->Height() / 2;
    if (key < 0 || key >= kFunctionLayerKeys) {
        return;
    }
    std::uint8_t* layer = FunctionLayer[static_cast<std::size_t>(CurrentFunctionLayer)].data();
    std::uint8_t* slot = layer + (upper ? SlotBOffset(key) : SlotAOffset(key));
    switch (Button) {
        case mbRight:
            std::memset(slot, 0, sizeof(KeyFunction));
            Areas.Edited(slot, sizeof(KeyFunction));
            break;
        case mbMiddle:
            slot[0] = KF_DISABLE_KEY;
            Areas.Edited(slot, sizeof(KeyFunction));
            break;
        case mbLeft:
            // A keyboard or media key chosen for slot A serves slot B too; a
            // picker closed without a choice leaves both as they were.
            if (PickKeyFunction(slot, 0) && !upper &&
                (slot[0] == KF_KEY || slot[0] == KF_MEDIA_KEY)) {
                std::memcpy(layer + SlotBOffset(key), slot, sizeof(KeyFunction));
            }
            break;
    }
    RedrawFunctionLayerKey(key);
}

void TMainForm::Button1Click(TObject*) {
    // Either device will do: the request also goes out to the boot loader.
    if (!RequireAnyLink()) {
        return;
    }
    StartDownload(Button1, CMD_FN_LAYER_DATA, CMD_READ_FN_LAYER,
                  static_cast<std::uint8_t>(CurrentFunctionLayer), 0);
}

void TMainForm::OnFunctionLayerData(const std::uint8_t Frame[64]) {
    const std::optional<int> layer = TakeReply(CMD_FN_LAYER_DATA, Frame);
    if (!layer) {
        return;
    }
    if (*layer == CurrentFunctionLayer) {
        FunctionLayerView.Request();
    }
    // The trigger keys show a function layer's labels too.
    TriggerKeyPictureView.Request();
}

void TMainForm::Button2Click(TObject*) {
    const FunctionLayerArea& layer = FunctionLayer[static_cast<std::size_t>(CurrentFunctionLayer)];
    if (!MayWrite(layer)) {
        return;
    }
    UploadBlock(Button2, CMD_FN_LAYER_DATA, static_cast<std::uint16_t>(CurrentFunctionLayer),
                layer.data(), kFunctionLayerSize);
}

void TMainForm::Button3Click(TObject*) {
    if (MessageBox(LookupText(222), "Warning", MB_YESNO | MB_ICONQUESTION) == IDNO) {
        return;
    }
    FunctionLayerArea& layer = FunctionLayer[static_cast<std::size_t>(CurrentFunctionLayer)];
    layer.fill(0);
    Areas.Edited(layer);
    BuildFunctionLayerIcons(CurrentFunctionLayer);
}

void TMainForm::Button4Click(TObject*) {
    if (LoadAreaFile(kFunctionLayerFile,
                     FunctionLayer[static_cast<std::size_t>(CurrentFunctionLayer)].data())) {
        BuildFunctionLayerIcons(CurrentFunctionLayer);
        BuildTriggerKeyPicture(Panel10);
    }
}

void TMainForm::Button5Click(TObject*) {
    SaveAreaFile(kFunctionLayerFile,
                 FunctionLayer[static_cast<std::size_t>(CurrentFunctionLayer)].data());
}

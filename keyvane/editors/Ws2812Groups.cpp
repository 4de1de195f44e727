// The WS2812 group editor: one group's record of the lighting block on the
// controls, LED numbers moved between the group and the free LEDs, and the
// group written to the keyboard on its own. Every group index used here is
// held to 0 .. 3: an empty selection would otherwise reach the indicator
// records that lie before the groups.
#include <algorithm>

#include "ColourSwatch.h"
#include "MainForm.h"
#include "ProtocolCodes.h"

namespace {

void ListNumbers(TStrings& items, const std::vector<int>& numbers) {
    // The list is cleared first, so an empty vector leaves it empty rather than keeping old
    // entries.
    items.Clear();
    for (int number : numbers) {
        items.Add(std::to_string(number));
    }
}

// Moves item `index` of a group's list back to the free LEDs, in ascending
// place; an item that is no LED number (32 or more) stays and gives false.
bool MoveLedOut(TStrings& group, TStrings& free, int index) {
    const int number = wsgroup::LedNumber(group[index]);
    if (number < 0 || number >= wsgroup::kMaxLeds) {
        return false;
    }
    int at = 0;
    // Stops at the first free entry not below the number, so the free list stays ascending; with
    // 3, 7, 9 free and number 8, at ends at 2 and the list becomes 3, 7, 8, 9.
    while (at < free.Count() && wsgroup::LedNumber(free[at]) < number) {
        ++at;
    }
    free.Insert(at, std::to_string(number));
    // Deleted only after the insert, because the text is read from group[index].
    group.Delete(index);
    return true;
}

}  // namespace

void TMainForm::InitWs2812Controls() {
    // Starts on group 0 with every LED from 0 to kMaxLeds - 1 free and every colour slot painted
    // black.
    WsLBGroupSel->SetItemIndex(0);
    std::vector<int> all(wsgroup::kMaxLeds);
    for (int led = 0; led < wsgroup::kMaxLeds; ++led) {
        all[static_cast<std::size_t>(led)] = led;
    }
    ListNumbers(WsLBLedSel->Items(), all);
    for (int k = 0; k < wsgroup::kColourSlots; ++k) {
        PaintWsColourSlot(k, clBlack);
    }
}

void TMainForm::PaintWsColourSlot(int Slot, TColor Colour) {
    if (Slot < 0 || Slot >= wsgroup::kColourSlots) {
        return;
    }
    TImage* image = WsColourImages.at(static_cast<std::size_t>(Slot));
    FillSwatch(image, Colour);
    TCanvas* canvas = image->Canvas();
    canvas->Font().SetStyle(fsBold);
    // The digit is drawn in each channel's complement so it stays readable; a fill of R 255, G
    // 128, B 64 gets text R 0, G 127, B 191, and black gets white.
    canvas->Font().SetColor(
        RGB(255 - GetRValue(Colour), 255 - GetGValue(Colour), 255 - GetBValue(Colour)));
    canvas->TextOut(20, 20, std::to_string(Slot));
}

void TMainForm::ShowWsGroup() {
    const int g = WsLBGroupSel->ItemIndex();
    if (!wsgroup::ValidGroup(g)) {
        return;
    }
    // Kept alive until the method returns, so its lifetime spans every control update below.
    const FilledAreas::Showing showing(Areas);
    CheckBox7->SetChecked(LightingBlock.at(wsgroup::At(g, wsgroup::kEnabled)) != 0);
    // An effect the buttons do not know shows none of them; the record keeps
    // its number unless the user picks one.
    const int effect = LightingBlock.at(wsgroup::At(g, wsgroup::kEffect));
    // effect comes from a byte, so it is never negative and only the upper bound needs checking.
    if (effect < wsgroup::kEffects) {
        WsEffectButtons.at(static_cast<std::size_t>(effect))->SetChecked(true);
    } else {
        for (TRadioButton* button : WsEffectButtons) {
            button->SetChecked(false);
        }
    }
    WS_Speed->SetPosition(lighting::ReadU16(LightingBlock, wsgroup::At(g, wsgroup::kSpeed)));
    const std::uint8_t order = LightingBlock.at(wsgroup::At(g, wsgroup::kColourOrder));
    // Order values other than 0 and 1 leave both radio buttons as they were.
    if (order == 0) {
        RadioButton34->SetChecked(true);
        RadioButton35->SetChecked(false);
    } else if (order == 1) {
        RadioButton35->SetChecked(true);
        RadioButton34->SetChecked(false);
    }
    std::uint8_t& brightness = LightingBlock.at(wsgroup::At(g, wsgroup::kBrightness));
    // The clamp is written back into the block, so showing a group can change its stored
    // brightness.
    brightness = std::min<std::uint8_t>(brightness, wsgroup::kMaxBrightness);
    WS2812_Brightness->SetPosition(brightness);
    for (int k = 0; k < wsgroup::kColourSlots; ++k) {
        PaintWsColourSlot(k, StoredColour(LightingBlock, wsgroup::ColourSlot(g, k)));
    }
    ListNumbers(WsLBGroupLedSel->Items(), wsgroup::ListedLeds(LightingBlock, g));
}

void TMainForm::FillFreeWsLeds() {
    ListNumbers(WsLBLedSel->Items(), wsgroup::FreeLeds(LightingBlock, WsLedUsedMap));
}

void TMainForm::StoreWsGroup(int Group) {
    if (!wsgroup::ValidGroup(Group)) {
        return;
    }
    TStrings& items = WsLBGroupLedSel->Items();
    // An emptied group is stored only as zero LEDs and disabled; its speed, order, brightness and
    // effect bytes keep their old values.
    if (items.Count() == 0) {
        LightingBlock.at(wsgroup::At(Group, wsgroup::kLedCount)) = 0;
        LightingBlock.at(wsgroup::At(Group, wsgroup::kEnabled)) = 0;
        return;
    }
    std::vector<int> numbers;
    for (int i = 0; i < items.Count(); ++i) {
        numbers.push_back(wsgroup::LedNumber(items[i]));
    }
    wsgroup::StoreLedList(LightingBlock, Group, numbers);
    lighting::WriteU16(LightingBlock, wsgroup::At(Group, wsgroup::kSpeed),
                       static_cast<std::uint16_t>(WS_Speed->Position()));
    LightingBlock.at(wsgroup::At(Group, wsgroup::kEnabled)) = CheckBox7->Checked() ? 1 : 0;
    // Anything but RadioButton34 stores order 1, so the pair always maps to 0 or 1.
    LightingBlock.at(wsgroup::At(Group, wsgroup::kColourOrder)) = RadioButton34->Checked() ? 0 : 1;
    // The control is clamped first so the slider and the stored byte agree.
    if (WS2812_Brightness->Position() > wsgroup::kMaxBrightness) {
        WS2812_Brightness->SetPosition(wsgroup::kMaxBrightness);
    }
    LightingBlock.at(wsgroup::At(Group, wsgroup::kBrightness)) =
        static_cast<std::uint8_t>(WS2812_Brightness->Position());
    // The first checked button wins; if none is checked, the stored effect byte is left as it was,
    // matching ShowWsGroup.
    for (int e = 0; e < wsgroup::kEffects; ++e) {
        if (WsEffectButtons.at(static_cast<std::size_t>(e))->Checked()) {
            LightingBlock.at(wsgroup::At(Group, wsgroup::kEffect)) = static_cast<std::uint8_t>(e);
            break;
        }
    }
}

void TMainForm::UploadWsGroup(int Group) {
    if (!wsgroup::ValidGroup(Group)) {
        return;
    }
    // A group nobody read or edited is not written behind the user's back.
    if (!MayWriteUnasked(LightingPiece(lighting::WsGroupPiece(Group)))) {
        return;
    }
    // Stores the controls first, so the bytes sent are the ones on screen.
    StoreWsGroup(Group);
    // The group list stays off as well, so that no second change of group
    // starts an upload while this one is written.
    WsLBGroupSel->SetEnabled(false);
    UploadBlock(Button33, CMD_WRITE_WS_GROUP, static_cast<std::uint16_t>(Group),
                &LightingBlock.at(wsgroup::At(Group, 0)), lighting::kWsGroupSize);
    // The group list is re-enabled only while the form is not closing.
    if (Closing == 0) {
        WsLBGroupSel->SetEnabled(true);
    }
}

void TMainForm::WsLBGroupSelClick(TObject*) {
    const int selected = WsLBGroupSel->ItemIndex();
    // Reselecting the group already shown does nothing, so its controls are not stored or
    // re-shown.
    if (!wsgroup::ValidGroup(selected) || selected == CurrentWsGroup) {
        return;
    }
    // The old group is stored and uploaded before CurrentWsGroup changes, because ShowWsGroup then
    // overwrites the controls with the new group's values.
    StoreWsGroup(CurrentWsGroup);
    UploadWsGroup(CurrentWsGroup);
    CurrentWsGroup = static_cast<std::uint8_t>(selected);
    ShowWsGroup();
}

void TMainForm::WsGroupControlChange(TObject*) {
    // Marks the group in CurrentWsGroup as edited; Sender is not used.
    Areas.Edited(LightingPiece(lighting::WsGroupPiece(CurrentWsGroup)));
}

void TMainForm::WsLBLedSelDblClick(TObject*) {
    const int selected = WsLBLedSel->ItemIndex();
    if (selected < 0) {
        return;
    }
    // The LED is appended at the end of the group list, not sorted in.
    WsLBGroupLedSel->Items().Add(WsLBLedSel->Items()[selected]);
    WsLBLedSel->Items().Delete(selected);
    WsGroupControlChange(WsLBLedSel);
}

void TMainForm::WsLBGroupLedSelDblClick(TObject*) {
    const int selected = WsLBGroupLedSel->ItemIndex();
    if (selected >= 0 && MoveLedOut(WsLBGroupLedSel->Items(), WsLBLedSel->Items(), selected)) {
        WsGroupControlChange(WsLBGroupLedSel);
    }
}

void TMainForm::Button51Click(TObject*) {
    TStrings& listed = WsLBGroupLedSel->Items();
    const int before = listed.Count();
    // Walks from the end, so each Delete leaves the lower indices still to visit unchanged; it
    // stops at the first item that is not an LED number, leaving it and everything above it in
    // place.
    for (int i = before - 1; i >= 0; --i) {
        if (!MoveLedOut(listed, WsLBLedSel->Items(), i)) {
            break;
        }
    }
    // The edit is marked only when at least one LED actually moved.
    if (listed.Count() != before) {
        WsGroupControlChange(Button51);
    }
}

void TMainForm::Button50Click(TObject*) {
    if (WsLBGroupSel->ItemIndex() < 0) {
        return;
    }
    TStrings& free = WsLBLedSel->Items();
    if (free.Count() == 0) {
        return;
    }
    for (int i = 0; i < free.Count(); ++i) {
        // Each entry is re-formatted through LedNumber, so the group list gets plain numbers in
        // the free list's order.
        WsLBGroupLedSel->Items().Add(std::to_string(wsgroup::LedNumber(free[i])));
    }
    free.Clear();
    WsGroupControlChange(Button50);
}

void TMainForm::WS_ImgClick(TObject* Sender) {
    auto* image = dynamic_cast<TImage*>(Sender);
    const int g = WsLBGroupSel->ItemIndex();
    // The image's Tag is its colour slot; a sender that is not an image, a slot out of range or no
    // valid group selection ends here.
    if (image == nullptr || image->Tag() < 0 || image->Tag() >= wsgroup::kColourSlots ||
        !wsgroup::ValidGroup(g)) {
        return;
    }
    // The picker starts from the swatch's current colour, and nothing is painted, stored or marked
    // edited unless a colour is picked.
    TColor colour = SwatchColour(image);
    if (PickColour(colour)) {
        PaintWsColourSlot(image->Tag(), colour);
        StoreColour(LightingBlock, wsgroup::ColourSlot(g, image->Tag()), colour);
        Areas.Edited(LightingPiece(lighting::WsGroupPiece(g)));
    }
}

void TMainForm::Button33Click(TObject*) {
    const int g = WsLBGroupSel->ItemIndex();
    if (!wsgroup::ValidGroup(g)) {
        return;
    }
    // Goes through MayWrite, not MayWriteUnasked as UploadWsGroup does.
    if (!MayWrite(LightingPiece(lighting::WsGroupPiece(g)))) {
        return;
    }
    // The selected group is stored from the controls and only its own record, kWsGroupSize bytes
    // from its start in LightingBlock, is sent.
    StoreWsGroup(g);
    UploadBlock(Button33, CMD_WRITE_WS_GROUP, static_cast<std::uint16_t>(g),
                &LightingBlock.at(wsgroup::At(g, 0)), lighting::kWsGroupSize);
}

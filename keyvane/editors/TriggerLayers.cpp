// The trigger-layer editor: five lists of one of eight trigger layers, each
// in a grid, edited by clicks on their cells, the key picture and the
// pickers; read from the keyboard, written back, cleared, loaded and saved.
//
// Every list works the same way; what differs between them (columns, fields,
// the count picker's range) is in kListDesigns.
#include <cstring>
#include <string>

#include "KeyTableWalker.h"
#include "MainForm.h"
#include "NumSelect.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "TimeSelect.h"
#include "TriggerListDesign.h"
#include "vcl/Dialogs.h"

using trigger::Column;
using trigger::kListDesigns;
using trigger::ListDesign;

namespace {

// Indexes kListDesigns unchecked; callers pass one of the five list indexes.
const ListDesign& Design(int list) {
    return kListDesigns[list];
}

int Records(int list) {
    return trigger::kLists[list].records;
}

// Function descriptions are left-aligned, every other kind centred.
int AlignmentOf(Column kind) {
    return kind == Column::Function ? ALIGN_LEFT : ALIGN_CENTER;
}

// The Fn list keeps its enable in a whole byte (any non-zero is on); the other lists use bit 0 of
// a byte whose bits 1-7 hold a number.
bool EnableOn(const ListDesign& design, std::uint8_t byte) {
    return design.enableIsByte ? byte != 0 : (byte & 1) != 0;
}

bool Same(const TMainForm::TriggerCell& cell, int row, int column) {
    return cell.Row == row && cell.Column == column;
}

// The text a cell shows for its field of the record.
std::string CellText(TMainForm& form, const ListDesign& design, int column,
                     const std::uint8_t* record) {
    const trigger::ColumnDesign& field = design.column[column];
    const std::uint8_t* at = record + field.offset;
    switch (field.kind) {
        case Column::Index:
            // An Index column shows nothing from the record.
            return std::string();
        case Column::Enable:
            return EnableOn(design, *at) ? "ON" : "OFF";
        case Column::Key:
            return std::to_string(*at);
        case Column::Count:
            // Bits 1-7 of the shared byte: 0x0B shows 5.
            return std::to_string(*at >> 1);
        case Column::Time:
            // Two little-endian bytes: 0xFA 0x00 shows 250ms.
            return std::to_string(FrameU16(at, 0)) + "ms";
        case Column::Function: {
            KeyFunction function;
            // Copied out byte by byte, so the field's place in the record needs no alignment for
            // KeyFunction.
            std::memcpy(&function, at, sizeof function);
            std::string text;
            form.KeyFunctionDescription(&function, 1, text);
            return text;
        }
    }
    return std::string();
}

std::uint8_t* RecordOf(TMainForm& form, int list, int row) {
    // Grid rows start at 1 under the header, so grid row r is record r - 1 of the layer chosen in
    // ComboBox2: row 3 of the repeat list starts at byte 784 + 6 × 2 = 796.
    return form.TriggerLayer[static_cast<std::size_t>(form.EditedTriggerLayer())].data() +
           trigger::Record(static_cast<trigger::List>(list), row - 1);
}

void RedrawCell(TMainForm& form, int list, int row, int column, int state) {
    MyListView* grid = form.TriggerListView(list);
    // Nothing to paint before the list's grid is built or after it is deleted.
    if (grid == nullptr) {
        return;
    }
    const ListDesign& design = Design(list);
    grid->SetCell(column, row, state, AlignmentOf(design.column[column].kind),
                  CellText(form, design, column, RecordOf(form, list, row)));
}

// Repaints every data cell of one list from the given layer, all unselected; column 0 and the
// header row keep their text. The pending key cell is forgotten since nothing shows selected any
// more, the function cell only where the design asks for it.
void RefreshList(TMainForm& form, int list, int layer) {
    MyListView* grid = form.TriggerListView(list);
    if (grid == nullptr || layer < 0 || layer >= kTriggerLayerCount) {
        return;
    }
    const ListDesign& design = Design(list);
    const std::uint8_t* area = form.TriggerLayer[static_cast<std::size_t>(layer)].data();
    for (int i = 0; i < Records(list); ++i) {
        const std::uint8_t* record = area + trigger::Record(static_cast<trigger::List>(list), i);
        for (int c = 1; c < design.columns; ++c) {
            grid->SetCell(c, i + 1, CELL_NORMAL, AlignmentOf(design.column[c].kind),
                          CellText(form, design, c, record));
        }
    }
    auto& cursor = form.TriggerListCursor[static_cast<std::size_t>(list)];
    cursor[0] = {};
    if (design.refreshForgetsFunctionCell) {
        cursor[1] = {};
    }
}

// The number pickers write their choice only; closed without one, they
// leave -1, which lies outside every range.
bool PickCount(TMainForm& form, const ListDesign& design, int& value) {
    int result = -1;
    // The picker is modal and deleted right after, so &result is only used while result exists.
    auto* picker = new TnSelect(&form, design.pickerColumns, design.pickerRows, design.first,
                                design.last, &result, form.DpiScale);
    picker->ShowModal();
    delete picker;
    if (result < design.first || result > design.last) {
        return false;
    }
    value = result;
    return true;
}

// The time picker opens on the cell's time and writes a new one only.
bool PickTime(TMainForm& form, int& value) {
    int result = value;
    auto* picker = new TTSel(&form, trigger::kTimeMin, trigger::kTimeMax, &result);
    picker->ShowModal();
    delete picker;
    // Choosing the same time also returns false, so LeftClick neither marks the bytes edited nor
    // repaints.
    if (result == value || result < trigger::kTimeMin || result > trigger::kTimeMax) {
        return false;
    }
    value = result;
    return true;
}

void LeftClick(TMainForm& form, int list, int row, int column) {
    const ListDesign& design = Design(list);
    const trigger::ColumnDesign& field = design.column[column];
    std::uint8_t* at = RecordOf(form, list, row) + field.offset;
    auto& cursor = form.TriggerListCursor[static_cast<std::size_t>(list)];
    switch (field.kind) {
        case Column::Index:
            return;
        case Column::Enable:
            // The Fn list's whole byte toggles between 0 and 1; the other lists flip bit 0 alone,
            // so their number in bits 1-7 survives: 0x07 (on, 3) becomes 0x06 (off, 3).
            if (design.enableIsByte) {
                *at = *at == 0 ? 1 : 0;
            } else {
                *at = static_cast<std::uint8_t>(*at ^ 1);
            }
            form.Areas.Edited(at, 1);
            RedrawCell(form, list, row, column, CELL_SELECTED);
            // Both cursors are cleared, so a key click after this writes nothing.
            cursor[0] = {};
            cursor[1] = {};
            return;
        case Column::Key:
            // Makes the cell the one the key picture fills and points CurrentTriggerSubTab at this
            // list, so the next key click lands here; the function cursor is dropped.
            cursor[0] = {row, column};
            cursor[1] = {};
            form.CurrentTriggerSubTab = list;
            return;
        case Column::Count:
        case Column::Time: {
            // The time picker opens on the stored milliseconds; the count picker takes no starting
            // value, so 0 only fills the variable.
            int value = field.kind == Column::Time ? FrameU16(at, 0) : 0;
            const bool chosen = field.kind == Column::Count ? PickCount(form, design, value)
                                                            : PickTime(form, value);
            if (chosen) {
                // The count goes into bits 1-7 with the enable bit kept: picking 5 for byte 0x01
                // gives (5 << 1) | 1 = 0x0B.
                if (field.kind == Column::Count) {
                    *at = static_cast<std::uint8_t>((value << 1) | (*at & 1));
                } else {
                    PutFrameU16(at, 0, static_cast<std::uint16_t>(value));
                }
                form.Areas.Edited(at, 1);
                RedrawCell(form, list, row, column, CELL_SELECTED);
            }
            // A key click ignores this pending cell: it holds no key.
            cursor[0] = {row, column};
            cursor[1] = {};
            return;
        }
        case Column::Function:
            // The function is edited in place; the cell is repainted only when PickKeyFunction
            // returns true, but becomes the marked function cell either way.
            if (form.PickKeyFunction(at, 1)) {
                RedrawCell(form, list, row, column, CELL_SELECTED);
            }
            // Any pending key cell is dropped, so key clicks stop writing into this list.
            cursor[1] = {row, column};
            cursor[0] = {};
            return;
    }
}

void RightClick(TMainForm& form, int list, int row, int column) {
    const trigger::ColumnDesign& field = Design(list).column[column];
    std::uint8_t* at = RecordOf(form, list, row) + field.offset;
    const auto& cursor = form.TriggerListCursor[static_cast<std::size_t>(list)];
    // Function cells are compared with the function cursor and the rest with the key cursor, so a
    // cleared cell stays highlighted only if it is the one currently marked.
    const TMainForm::TriggerCell& marked = field.kind == Column::Function ? cursor[1] : cursor[0];
    switch (field.kind) {
        // Index and Enable cells have nothing to clear.
        case Column::Index:
        case Column::Enable:
            return;
        case Column::Key:
            *at = 0;
            break;
        // Clearing a count keeps the enable bit: 0x0B becomes 0x01.
        case Column::Count:
            *at = static_cast<std::uint8_t>(*at & 1);
            break;
        case Column::Time:
            PutFrameU16(at, 0, 0);
            break;
        case Column::Function:
            std::memset(at, 0, sizeof(KeyFunction));
            break;
    }
    form.Areas.Edited(at, 1);
    RedrawCell(form, list, row, column, Same(marked, row, column) ? CELL_SELECTED : CELL_NORMAL);
}

void CellClick(TMainForm& form, int list, TMouseButton button, int row, int column) {
    // Row 0 is the header row and column 0 the index column; both are rejected, as is anything
    // past the records or the design's columns, so LeftClick and RightClick see data cells only.
    if (row < 1 || row > Records(list) || column < 1 || column >= Design(list).columns) {
        return;
    }
    if (button == mbLeft) {
        LeftClick(form, list, row, column);
    } else if (button == mbRight) {
        RightClick(form, list, row, column);
    }
}

template <int List>
void CellCallback(TObject*, TMouseButton Button, TShiftState, int, int, int Column, int Row) {
    // A click while there is no MainForm is dropped.
    if (MainForm == nullptr) {
        return;
    }
    switch (List) {
        case trigger::FnKeys:
            MainForm->FnKeyListCellClick(Button, Row, Column);
            break;
        case trigger::Combos:
            MainForm->ComboKeyListCellClick(Button, Row, Column);
            break;
        case trigger::Repeats:
            MainForm->RepeatKeyListCellClick(Button, Row, Column);
            break;
        case trigger::TwoInOnes:
            MainForm->TwoInOneKeyListCellClick(Button, Row, Column);
            break;
        default:
            MainForm->HoldKeyListCellClick(Button, Row, Column);
            break;
    }
}

// One list's grid on its sheet, with its headers and the edited layer's
// records.
std::unique_ptr<MyListView> BuildList(TMainForm& form, int list, TTabSheet* sheet,
                                      TCellClickEvent callback) {
    const ListDesign& design = Design(list);
    // The grid's image and scroll box are owned by the form; the returned pointer owns the
    // MyListView object, which must be deleted before the form, as DeleteTriggerListGrids does.
    auto grid = std::make_unique<MyListView>(&form, sheet, &form, 0, 0, sheet->Width(),
                                             sheet->Height(), form.DpiScale);
    // The sheet's size is settled only once the window is laid out.
    grid->ScrollBox()->SetAlign(alClient);
    // The calls follow MyListView's set-up order: counts and sizes, font, colours and callback,
    // then BuildGrid, and only then SetCell.
    grid->SetColCount(design.columns);
    // One extra row holds the headers.
    grid->SetRowCount(Records(list) + 1);
    for (int c = 0; c < design.columns; ++c) {
        grid->SetColWidth(c, design.column[c].width);
    }
    // Index -1 sizes every row, so it must come before the header row's own height or it would
    // overwrite it.
    grid->SetRowHeight(-1, design.rowHeight);
    grid->SetRowHeight(0, design.headerHeight);
    grid->SetFontSize(trigger::kFontSize);
    grid->SetHeaderBrush(trigger::kHeaderFill);
    grid->SetHeaderFontColor(trigger::kHeaderText);
    grid->SetHeaderPen(trigger::kFrame);
    grid->SetNormalBrush(trigger::kNormalFill);
    grid->SetNormalFontColor(trigger::kNormalText);
    grid->SetNormalPen(trigger::kFrame);
    grid->SetSelectedBrush(trigger::kSelectedFill);
    grid->SetSelectedFontColor(trigger::kSelectedText);
    grid->SetSelectedPen(trigger::kFrame);
    grid->SetCellClick(callback);
    grid->BuildGrid();
    for (int c = 0; c < design.columns; ++c) {
        const trigger::ColumnDesign& field = design.column[c];
        grid->SetCell(c, 0, CELL_HEADER, AlignmentOf(field.kind),
                      field.caption != nullptr ? field.caption : form.LookupText(field.captionId));
    }
    for (int i = 0; i < Records(list); ++i) {
        // Row headers count records from 0 while grid rows count from 1.
        grid->SetCell(0, i + 1, CELL_HEADER, ALIGN_CENTER, std::to_string(i));
    }
    return grid;
}

}  // namespace

// Falls back to layer 0 when ComboBox2 does not exist yet, has no selection (-1) or points past
// the eight layers, so every caller can index TriggerLayer with the result.
int TMainForm::EditedTriggerLayer() {
    const int layer = ComboBox2 != nullptr ? ComboBox2->ItemIndex() : 0;
    return layer >= 0 && layer < kTriggerLayerCount ? layer : 0;
}

// Null for an index outside the five lists and for a grid not built yet or already deleted;
// RedrawCell and RefreshList check for it.
MyListView* TMainForm::TriggerListView(int List) {
    switch (List) {
        case trigger::FnKeys:
            return FnKeyListView.get();
        case trigger::Combos:
            return ComboKeyListView.get();
        case trigger::Repeats:
            return RepeatKeyListView.get();
        case trigger::TwoInOnes:
            return TwoInOneKeyListView.get();
        case trigger::Holds:
            return HoldKeyListView.get();
        default:
            return nullptr;
    }
}

void TMainForm::BuildFnKeyList() {
    // Built first, then filled: RefreshList does nothing without the grid.
    FnKeyListView = BuildList(*this, trigger::FnKeys, TabSheet3, &CellCallback<trigger::FnKeys>);
    RefreshFnKeyList(EditedTriggerLayer());
}

void TMainForm::BuildComboKeyList() {
    ComboKeyListView = BuildList(*this, trigger::Combos, TabSheet4, &CellCallback<trigger::Combos>);
    RefreshComboKeyList(EditedTriggerLayer());
}

void TMainForm::BuildRepeatKeyList() {
    RepeatKeyListView =
        BuildList(*this, trigger::Repeats, TabSheet5, &CellCallback<trigger::Repeats>);
    RefreshRepeatKeyList(EditedTriggerLayer());
}

void TMainForm::BuildTwoInOneKeyList() {
    TwoInOneKeyListView =
        BuildList(*this, trigger::TwoInOnes, TabSheet6, &CellCallback<trigger::TwoInOnes>);
    RefreshTwoInOneKeyList(EditedTriggerLayer());
}

void TMainForm::BuildHoldKeyList() {
    HoldKeyListView = BuildList(*this, trigger::Holds, TabSheet7, &CellCallback<trigger::Holds>);
    RefreshHoldKeyList(EditedTriggerLayer());
}

void TMainForm::DeleteTriggerListGrids() {
    // The grids must go before the form that owns their images and scroll boxes.
    FnKeyListView.reset();
    ComboKeyListView.reset();
    RepeatKeyListView.reset();
    TwoInOneKeyListView.reset();
    HoldKeyListView.reset();
}

void TMainForm::RefreshFnKeyList(int Layer) {
    RefreshList(*this, trigger::FnKeys, Layer);
}
void TMainForm::RefreshComboKeyList(int Layer) {
    RefreshList(*this, trigger::Combos, Layer);
}
void TMainForm::RefreshRepeatKeyList(int Layer) {
    RefreshList(*this, trigger::Repeats, Layer);
}
void TMainForm::RefreshTwoInOneKeyList(int Layer) {
    RefreshList(*this, trigger::TwoInOnes, Layer);
}
void TMainForm::RefreshHoldKeyList(int Layer) {
    RefreshList(*this, trigger::Holds, Layer);
}

void TMainForm::RefreshTriggerLists(int Layer) {
    // Each list forgets its own pending cells as it repaints.
    RefreshFnKeyList(Layer);
    RefreshComboKeyList(Layer);
    RefreshRepeatKeyList(Layer);
    RefreshTwoInOneKeyList(Layer);
    RefreshHoldKeyList(Layer);
}

void TMainForm::FnKeyListCellClick(TMouseButton Button, int Row, int Column) {
    CellClick(*this, trigger::FnKeys, Button, Row, Column);
}
void TMainForm::ComboKeyListCellClick(TMouseButton Button, int Row, int Column) {
    CellClick(*this, trigger::Combos, Button, Row, Column);
}
void TMainForm::RepeatKeyListCellClick(TMouseButton Button, int Row, int Column) {
    CellClick(*this, trigger::Repeats, Button, Row, Column);
}
void TMainForm::TwoInOneKeyListCellClick(TMouseButton Button, int Row, int Column) {
    CellClick(*this, trigger::TwoInOnes, Button, Row, Column);
}
void TMainForm::HoldKeyListCellClick(TMouseButton Button, int Row, int Column) {
    CellClick(*this, trigger::Holds, Button, Row, Column);
}

void TMainForm::TLayerKeyListClick(TObject* Sender) {
    // The Sender is one of BuildTriggerKeyPicture's key images, whose Tag is its key number; the
    // key goes to the list last chosen by PageControl2Change or a Key-cell click.
    const auto* key = dynamic_cast<const TComponent*>(Sender);
    const int list = CurrentTriggerSubTab;
    if (key == nullptr || list < 0 || list >= trigger::ListCount) {
        return;
    }
    const TriggerCell pending = TriggerListCursor[static_cast<std::size_t>(list)][0];
    // A pending cell that is not a Key column of a record, such as a Count or Time cell that
    // LeftClick also marks, fails this check and nothing is written.
    if (pending.Row < 1 || pending.Row > Records(list) || pending.Column < 1 ||
        pending.Column >= Design(list).columns ||
        Design(list).column[pending.Column].kind != Column::Key) {
        return;
    }
    const int number = key->Tag();
    // The key number must fit the record's one-byte field.
    if (number < 0 || number > 0xFF) {
        return;
    }
    std::uint8_t& cell =
        RecordOf(*this, list, pending.Row)[Design(list).column[pending.Column].offset];
    cell = static_cast<std::uint8_t>(number);
    Areas.Edited(&cell, 1);
    // The cell stays pending: further key clicks overwrite it.
    RedrawCell(*this, list, pending.Row, pending.Column, CELL_SELECTED);
}

void TMainForm::PageControl2Change(TObject*) {
    // The sheets are in the order of trigger::List, so the loop index is the list.
    TTabSheet* const sheets[] = {TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7};
    TTabSheet* active = PageControl2->ActivePage();
    // If the active page is none of the five, CurrentTriggerSubTab keeps its last value.
    for (int list = 0; list < trigger::ListCount; ++list) {
        if (sheets[list] == active) {
            CurrentTriggerSubTab = list;
        }
    }
}

void TMainForm::ComboBox1Select(TObject*) {
    // Relabels the key picture from the newly chosen function layer.
    BuildTriggerKeyPicture(Panel10);
}

void TMainForm::ComboBox2Select(TObject*) {
    // Repaints all five lists from the newly chosen layer, which also drops their pending cells.
    RefreshTriggerLists(EditedTriggerLayer());
}

// Any open device may be asked: the request also goes out while the boot
// loader is connected.
void TMainForm::Button6Click(TObject*) {
    if (!RequireAnyLink()) {
        return;
    }
    // The reply code given here is the one OnTriggerLayerData takes; the layer number is the
    // request's argument.
    StartDownload(Button6, CMD_TRIG_LAYER_DATA, CMD_READ_TRIG_LAYER,
                  static_cast<std::uint8_t>(EditedTriggerLayer()), 0);
}

// The reply is stored into the layer it names and shown only if that layer
// is the one being edited: the lists never show two layers at once.
void TMainForm::OnTriggerLayerData(const std::uint8_t Frame[64]) {
    const std::optional<int> layer = TakeReply(CMD_TRIG_LAYER_DATA, Frame);
    if (layer && *layer == EditedTriggerLayer()) {
        TriggerListsView.Request();
    }
}

void TMainForm::Button7Click(TObject*) {
    const int layer = EditedTriggerLayer();
    const TriggerLayerBytes& area = TriggerLayer[static_cast<std::size_t>(layer)];
    // Nothing is sent unless MayWrite accepts the area; the layer number travels as the 16-bit
    // argument.
    if (!MayWrite(area)) {
        return;
    }
    UploadBlock(Button7, CMD_TRIG_LAYER_DATA, static_cast<std::uint16_t>(layer), area.data(),
                kTriggerLayerSize);
}

void TMainForm::Button8Click(TObject*) {
    // Only a No answer to question text 222 keeps the layer.
    if (MessageBox(LookupText(222), "Warning", MB_YESNO | MB_ICONQUESTION) == IDNO) {
        return;
    }
    const int layer = EditedTriggerLayer();
    // Only the edited layer is zeroed; the other layers are untouched.
    TriggerLayer[static_cast<std::size_t>(layer)].fill(0);
    Areas.Edited(TriggerLayer[static_cast<std::size_t>(layer)]);
    RefreshTriggerLists(layer);
}

void TMainForm::Button9Click(TObject*) {
    const int layer = EditedTriggerLayer();
    // The file replaces the edited layer's bytes; the lists are repainted only when LoadAreaFile
    // reports success.
    if (LoadAreaFile(kTriggerLayerFile, TriggerLayer[static_cast<std::size_t>(layer)].data())) {
        RefreshTriggerLists(layer);
    }
}

void TMainForm::Button10Click(TObject*) {
    // Saves the edited layer's bytes.
    SaveAreaFile(kTriggerLayerFile,
                 TriggerLayer[static_cast<std::size_t>(EditedTriggerLayer())].data());
}

// The present keys less those the trigger lists never name (the Fn and
// lighting keys), labelled from the chosen function layer. Without the
// keyboard the picture stays as it is. As many images as keys pass the
// filter: the walker gives at most one per cell of the key table.
void TMainForm::BuildTriggerKeyPicture(TPanel* Panel) {
    if (Panel == nullptr || RwHid == nullptr || RwHid->GetLinkState() != LINK_KEYBOARD) {
        return;
    }
    // The previous picture's images are deleted first so repeated calls do not stack them.
    for (TImage* image : TriggerKeyImages) {
        delete image;
    }
    TriggerKeyImages.clear();
    const int shown = ComboBox1->ItemIndex();
    // With no selection (-1) the keys are labelled from layer 0.
    const auto layer = static_cast<std::uint8_t>(shown >= 0 ? shown : 0);
    for (const KeyCell& key : KeyTableCells(HwConfigImage, DpiScale)) {
        if (IsHiddenTriggerKey(key.KeyNumber)) {
            continue;
        }
        auto* image = new TImage(Panel);
        // The Tag carries the key number that TLayerKeyListClick writes into the pending cell.
        image->SetTag(key.KeyNumber);
        image->SetBounds(key.Left, key.Top, key.Width, key.Height);
        image->OnClick = Bind(this, &TMainForm::TLayerKeyListClick);
        DrawKeyIcon(image, layer);
        TriggerKeyImages.push_back(image);
    }
}

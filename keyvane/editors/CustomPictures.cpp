// The custom-picture tab: the 100 colour pictures of the keyboard, painted
// key by key (from the matrix or the key picture), all at once (random, one
// colour, a BMP file), read and written one at a time; and the eight custom
// effect groups that show them, written together.
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "BmpFile.h"
#include "KeyTableWalker.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "SwitchLeds.h"
#include "TextFormat.h"
#include "vcl/Dialogs.h"

namespace {

// Matrix cells and the preview keep their pixel sizes on every screen.
constexpr int kCellSize = 16;
constexpr int kPreviewAt = 5;
constexpr int kTagColumnShift = 8;

std::size_t CellIndex(int column, int row) {
    return static_cast<std::size_t>(column * kKeyTableRows + row);
}

bool InMatrix(int column, int row) {
    return column >= 0 && column < kKeyTableColumns && row >= 0 && row < kKeyTableRows;
}

// The colour an image was last painted in: inside its border, or where it
// is too small for that, the preview's pixel of its cell.
TColor PaintedColour(TImage* image, TImage* preview, int column, int row) {
    const TColor inside = image->Canvas()->Pixel(1, 1);
    if (inside >= 0) {
        return inside;
    }
    return preview != nullptr ? std::max(preview->Canvas()->Pixel(column, row), 0) : 0;
}

// Why a BMP file was refused: what is wrong with it and, for a kind of
// bitmap that is not read, which kinds are.
std::string BmpRefusal(BmpResult result, const std::function<std::string(int)>& text) {
    int kind = 0;
    switch (result) {
        case BmpResult::CannotOpen:
            return text(225);
        case BmpResult::TooLarge:
            return FormatText(text(726), {static_cast<long long>(kLargestBmpFile >> 20)});
        case BmpResult::Truncated:
            return text(227);
        case BmpResult::NotBmp:
        case BmpResult::Ok:
            return text(226);
        case BmpResult::RunLength:
            kind = 720;
            break;
        case BmpResult::EmbeddedPicture:
            kind = 721;
            break;
        case BmpResult::UnsupportedDepth:
            kind = 722;
            break;
        case BmpResult::UnsupportedMasks:
            kind = 723;
            break;
        case BmpResult::OtherCompression:
            kind = 724;
            break;
    }
    return text(kind) + "\n" + text(725);
}

// The custom effect group chosen in ComboBox8 (0 .. 7), -1 for none.
int SelectedGroup(const TComboBox* combo) {
    const int g = combo->ItemIndex();
    return g >= 0 && g < lighting::kCustomEffectGroupCount ? g : -1;
}

}  // namespace

// ------------------------------------------------------------ the build

void TMainForm::BuildCustomBacklightTab() {
    const bool switchLeds = AdaptSwitchLedControls();
    // Nothing of an earlier build stays behind to be clicked, whatever size
    // the new description gives.
    DeleteCustomPictureImages();
    if (!switchLeds) {
        return;
    }
    const auto [columns, rows] = KeyTableSize(HwConfigImage);
    if (columns == 0 || rows == 0) {
        return;
    }
    for (TComboBox* list : {ComboBox9, ComboBox10}) {
        list->Items().Clear();
        for (int p = 0; p < kBacklightPictureCount; ++p) {
            list->Items().Add(std::to_string(p));
        }
    }
    ComboBox10->SetItemIndex(0);
    EnablePictureButtons();
    CustomBacklightSize = {columns, rows};

    PicturePreview = new TImage(Panel30);
    PicturePreview->SetBounds(kPreviewAt, kPreviewAt, columns, rows);
    TCanvas* preview = PicturePreview->Canvas();
    preview->Brush().Color = clBlack;
    preview->Brush().Style = bsSolid;
    preview->FillRect(Rect(0, 0, columns, rows));

    for (const KeyCell& key : KeyTableCells(HwConfigImage, DpiScale)) {
        KeyLabelEntry.at(CellIndex(key.Column, key.Row)) = {key.Label, key.KeyNumber};
        if (IsHiddenKey(key.KeyNumber)) {
            continue;
        }
        auto* image = new TImage(Panel29);
        image->SetTag((key.Column << kTagColumnShift) + key.Row);
        image->SetBounds(key.Left, key.Top, key.Width, key.Height);
        image->SetShowHint(true);
        image->OnClick = Bind(this, &TMainForm::CUstomKbIconClick);
        CustomKeyImages.at(CellIndex(key.Column, key.Row)) = image;
    }
    // The matrix starts in the default colour, and so does the chosen
    // picture's every cell: what was read or edited there before is gone,
    // and the picture is written again only when the user says so.
    ::BacklightPicture& chosen = BacklightPicture.at(static_cast<std::size_t>(SelectedPicture()));
    const ::BacklightPicture before = chosen;
    const int left = Panel30->Width() / 2 - kCellSize * columns / 2;
    const int top = Panel30->Height() / 2 - kCellSize * rows / 2;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            auto* cell = new TImage(Panel30);
            cell->SetTag((c << kTagColumnShift) + r);
            cell->SetBounds(left + kCellSize * c, top + kCellSize * r, kCellSize, kCellSize);
            cell->SetShowHint(true);
            cell->OnClick = Bind(this, &TMainForm::CustomMatrixIconClick);
            CustomMatrixCells.at(CellIndex(c, r)) = cell;
            PaintMatrixCell(cell, picture_colour::kDefaultKey, true, true);
            PaintKeyCell(KeyImageAt(c, r), picture_colour::kDefaultKey, false, true);
        }
    }
    if (chosen != before) {
        Areas.Emptied(chosen);
    }
}

void TMainForm::DeleteCustomPictureImages() {
    for (auto* table : {&CustomKeyImages, &CustomMatrixCells}) {
        for (TImage*& image : *table) {
            delete image;
            image = nullptr;
        }
    }
    delete PicturePreview;
    PicturePreview = nullptr;
    KeyLabelEntry = {};
    CustomBacklightSize = {0, 0};
}

void TMainForm::EnablePictureButtons() {
    const bool chosen = SelectedPicture() >= 0;
    for (TButton* button : {Button39, Button41, Button42, Button43}) {
        button->SetEnabled(chosen);
    }
    // A download on its way enables its button itself when it ends.
    const bool waiting =
        std::any_of(PendingDownloads.begin(), PendingDownloads.end(),
                    [this](const PendingDownload& d) { return d.Button == Button40; });
    if (!waiting) {
        Button40->SetEnabled(chosen);
    }
}

int TMainForm::SelectedPicture() {
    const int p = ComboBox10->ItemIndex();
    return p >= 0 && p < kBacklightPictureCount ? p : -1;
}

TImage* TMainForm::MatrixCellAt(int Column, int Row) {
    return InMatrix(Column, Row) ? CustomMatrixCells.at(CellIndex(Column, Row)) : nullptr;
}

TImage* TMainForm::KeyImageAt(int Column, int Row) {
    return InMatrix(Column, Row) ? CustomKeyImages.at(CellIndex(Column, Row)) : nullptr;
}

void TMainForm::SplitCellTag(int Tag, int& Column, int& Row) {
    Column = Tag >> kTagColumnShift;
    Row = Tag & 0xFF;
}

// ------------------------------------------------------------ painting

namespace {

// What a matrix cell and a key image share: the LED type's colour, the fill,
// the stored colour and the preview. False when nothing is to be painted.
bool PaintCellImage(TMainForm& form, TImage* image, TColor& colour, bool store, bool grey,
                    int& column, int& row) {
    if (image == nullptr) {
        return false;
    }
    const int type = SwitchLedType(form.HwConfigImage);
    if (type == 2) {
        return false;
    }
    if (type == 1 && grey) {
        colour = picture_colour::Grey(colour);
    }
    TCanvas* canvas = image->Canvas();
    canvas->Brush().Color = colour;
    canvas->Brush().Style = bsSolid;
    canvas->Pen().Color = picture_colour::kBorder;
    canvas->Pen().Style = psSolid;
    canvas->Rectangle(0, 0, image->Width(), image->Height());
    TMainForm::SplitCellTag(image->Tag(), column, row);
    if (!InMatrix(column, row)) {
        return false;
    }
    const int picture = form.SelectedPicture();
    if (store && picture >= 0) {
        std::uint8_t* cell = form.BacklightPicture.at(static_cast<std::size_t>(picture)).data() +
                             PictureCellOffset(column, row);
        cell[0] = GetRValue(colour);
        cell[1] = GetGValue(colour);
        cell[2] = GetBValue(colour);
        form.Areas.Edited(cell, 3);
    }
    if (form.PicturePreview != nullptr) {
        form.PicturePreview->Canvas()->SetPixel(column, row, colour);
    }
    return true;
}

}  // namespace

void TMainForm::PaintMatrixCell(TImage* Cell, TColor Colour, bool Store, bool Grey) {
    int column = 0;
    int row = 0;
    if (!PaintCellImage(*this, Cell, Colour, Store, Grey, column, row)) {
        return;
    }
    // Hidden and absent keys have no key image.
    Cell->SetHint(LookupText(KeyImageAt(column, row) != nullptr ? 321 : 322));
}

void TMainForm::PaintKeyCell(TImage* Key, TColor Colour, bool Store, bool Grey) {
    int column = 0;
    int row = 0;
    if (!PaintCellImage(*this, Key, Colour, Store, Grey, column, row)) {
        return;
    }
    const KeyLabel& entry = KeyLabelEntry.at(CellIndex(column, row));
    Key->SetHint(
        FormatText(LookupText(323), {entry.KeyNumber}) + "\r\n" +
        FormatText(LookupText(324), {GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)}));
    TCanvas* canvas = Key->Canvas();
    canvas->Font().SetSize(8);
    canvas->Font().SetStyle(fsBold);
    canvas->Font().SetColor(picture_colour::LabelInk(Colour));
    canvas->Brush().Style = bsClear;
    // Placed by the main window's font, as every key picture places its text.
    TCanvas* measure = Canvas();
    canvas->TextOut(Key->Width() / 2 - measure->TextWidth(entry.Label) / 2,
                    Key->Height() / 2 - measure->TextHeight(entry.Label) / 2, entry.Label);
    canvas->Brush().Style = bsSolid;
}

void TMainForm::ShowBacklightPicture() {
    const int picture = SelectedPicture();
    if (picture < 0) {
        return;
    }
    const ::BacklightPicture& shown = BacklightPicture.at(static_cast<std::size_t>(picture));
    for (int c = 0; c < CustomBacklightSize.Columns; ++c) {
        for (int r = 0; r < CustomBacklightSize.Rows; ++r) {
            const std::size_t at = PictureCellOffset(c, r);
            const TColor colour = RGB(shown[at], shown[at + 1], shown[at + 2]);
            if (PicturePreview != nullptr) {
                PicturePreview->Canvas()->SetPixel(c, r, colour);
            }
            PaintKeyCell(KeyImageAt(c, r), colour, false, false);
            PaintMatrixCell(MatrixCellAt(c, r), colour, false, false);
        }
    }
}

void TMainForm::ComboBox10Change(TObject*) {
    ShowBacklightPicture();
}

// ------------------------------------------------------------ colouring

void TMainForm::CustomMatrixIconClick(TObject* Sender) {
    auto* cell = static_cast<TImage*>(Sender);
    int column = 0;
    int row = 0;
    SplitCellTag(cell->Tag(), column, row);
    TColor colour = PaintedColour(cell, PicturePreview, column, row);
    // The dialog is modal: a new hardware description may rebuild the
    // images meanwhile, so they are looked up again by their cell.
    if (SelectedPicture() < 0 || !PickColour(colour)) {
        return;
    }
    PaintMatrixCell(MatrixCellAt(column, row), colour, true, true);
    PaintKeyCell(KeyImageAt(column, row), colour, true, true);
}

void TMainForm::CUstomKbIconClick(TObject* Sender) {
    auto* key = static_cast<TImage*>(Sender);
    int column = 0;
    int row = 0;
    SplitCellTag(key->Tag(), column, row);
    TColor colour = PaintedColour(key, PicturePreview, column, row);
    if (SelectedPicture() < 0 || !PickColour(colour)) {
        return;
    }
    PaintKeyCell(KeyImageAt(column, row), colour, true, true);
    PaintMatrixCell(MatrixCellAt(column, row), colour, true, true);
}

void TMainForm::ColourEveryCell(const std::function<std::optional<TColor>(int, int)>& ColourOf,
                                bool FromPreview) {
    if (SelectedPicture() < 0) {
        return;
    }
    for (int c = 0; c < CustomBacklightSize.Columns; ++c) {
        for (int r = 0; r < CustomBacklightSize.Rows; ++r) {
            const std::optional<TColor> colour = ColourOf(c, r);
            if (!colour) {
                continue;
            }
            if (PicturePreview != nullptr) {
                PicturePreview->Canvas()->SetPixel(c, r, *colour);
            }
            PaintKeyCell(KeyImageAt(c, r), *colour, false, true);
            // The matrix takes the colour as the preview holds it once the
            // key is painted, which for single-colour LEDs is already grey.
            TColor matrix = *colour;
            if (FromPreview && PicturePreview != nullptr) {
                matrix = PicturePreview->Canvas()->Pixel(c, r);
            }
            PaintMatrixCell(MatrixCellAt(c, r), matrix, true, true);
        }
    }
}

void TMainForm::Button42Click(TObject*) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    ColourEveryCell(
        [&](int, int) -> std::optional<TColor> {
            const auto red = static_cast<std::uint8_t>(generator() % 256);
            const auto green = static_cast<std::uint8_t>(generator() % 256);
            const auto blue = static_cast<std::uint8_t>(generator() % 256);
            return RGB(red, green, blue);
        },
        false);
}

void TMainForm::Button43Click(TObject*) {
    // The dialog opens on the colour it last gave.
    if (SelectedPicture() < 0 || !ColorDialog1->Execute()) {
        return;
    }
    const TColor colour = ColorDialog1->Color;
    ColourEveryCell([colour](int, int) -> std::optional<TColor> { return colour; }, false);
}

void TMainForm::Button41Click(TObject*) {
    if (CustomBacklightSize.Columns == 0 || CustomBacklightSize.Rows == 0 ||
        SelectedPicture() < 0) {
        return;
    }
    TOpenDialog dialog(nullptr);
    dialog.Filter = "BMP Picture Files(*.bmp)|*.bmp";
    dialog.FilterIndex = 1;
    dialog.Title = "Select a Picture File...";
    dialog.Options = ofFileMustExist | ofPathMustExist;
    if (!dialog.Execute()) {
        return;
    }
    // Pixel (c, r) from the file's top left colours key (c, r); the file is
    // not scaled. Keys beyond a smaller file keep their colours.
    BmpPixels pixels;
    const BmpResult result =
        ReadBmpFile(dialog.FileName, CustomBacklightSize.Columns, CustomBacklightSize.Rows, pixels);
    if (result != BmpResult::Ok) {
        MessageBox(BmpRefusal(result, [this](int Id) { return LookupText(Id); }), LookupText(224),
                   MB_OK);
        return;
    }
    ColourEveryCell(
        [&pixels](int c, int r) -> std::optional<TColor> {
            if (c < pixels.Width && r < pixels.Height) {
                return pixels.At(c, r);
            }
            return std::nullopt;
        },
        true);
}

// ------------------------------------------------------------ transfers

void TMainForm::Button40Click(TObject*) {
    if (!RequireLink(LINK_KEYBOARD)) {
        return;
    }
    const int picture = SelectedPicture();
    if (picture < 0) {
        return;
    }
    // The reply names no picture, and the user may choose another before
    // it is complete: it goes into the one asked for.
    StartDownload(Button40, CMD_PICTURE_DATA, CMD_READ_PICTURE, static_cast<std::uint8_t>(picture),
                  0);
}

void TMainForm::OnBacklightPictureData(const std::uint8_t Frame[64]) {
    const std::optional<int> picture = TakeReply(CMD_PICTURE_DATA, Frame);
    if (picture && *picture == SelectedPicture()) {
        BacklightPictureView.Request();
    }
}

void TMainForm::Button39Click(TObject*) {
    const int picture = SelectedPicture();
    if (picture < 0 || !MayWrite(BacklightPicture.at(static_cast<std::size_t>(picture)))) {
        return;
    }
    UploadBlock(Button39, CMD_PICTURE_DATA, static_cast<std::uint16_t>(picture),
                BacklightPicture.at(static_cast<std::size_t>(picture)).data(),
                kBacklightPictureSize);
}

// ------------------------------------------------------------ custom effect groups

void TMainForm::ShowCustomEffectGroup() {
    ComboBox8Change(ComboBox8);
}

// Showing another group stores its own values back through the controls'
// handlers, which is no edit.
void TMainForm::ComboBox8Change(TObject*) {
    const int g = SelectedGroup(ComboBox8);
    if (g < 0) {
        return;
    }
    const FilledAreas::Showing showing(Areas);
    const std::size_t at = lighting::CustomEffectGroup(g);
    // A picture number past the list selects nothing.
    ComboBox9->SetItemIndex(lighting::ReadU16(LightingBlock, at + custom_effect::kPicture));
    const int mode = LightingBlock.at(at + custom_effect::kMode);
    if (mode < custom_effect::kModes) {
        // Runs RadioButton24Click when it changes the button, which stores
        // the same mode.
        CustomModeButtons.at(static_cast<std::size_t>(mode))->SetChecked(true);
    }
    // Likewise TrackBar7Change stores the position, held to 1 .. 64.
    TrackBar7->SetPosition(lighting::ReadU16(LightingBlock, at + custom_effect::kSpeed));
}

void TMainForm::ComboBox9Change(TObject*) {
    const int g = SelectedGroup(ComboBox8);
    const int picture = ComboBox9->ItemIndex();
    if (g >= 0 && picture >= 0) {
        lighting::WriteU16(LightingBlock, lighting::CustomEffectGroup(g) + custom_effect::kPicture,
                           static_cast<std::uint16_t>(picture));
        Areas.Edited(LightingPiece(lighting::kCustomEffectsPiece));
    }
}

void TMainForm::RadioButton24Click(TObject* Sender) {
    const int g = SelectedGroup(ComboBox8);
    const int mode = static_cast<TComponent*>(Sender)->Tag();
    if (g >= 0 && mode >= 0 && mode < custom_effect::kModes) {
        LightingBlock.at(lighting::CustomEffectGroup(g) + custom_effect::kMode) =
            static_cast<std::uint8_t>(mode);
        Areas.Edited(LightingPiece(lighting::kCustomEffectsPiece));
    }
}

void TMainForm::TrackBar7Change(TObject*) {
    const int g = SelectedGroup(ComboBox8);
    if (g >= 0) {
        lighting::WriteU16(LightingBlock, lighting::CustomEffectGroup(g) + custom_effect::kSpeed,
                           static_cast<std::uint16_t>(TrackBar7->Position()));
        Areas.Edited(LightingPiece(lighting::kCustomEffectsPiece));
    }
}

void TMainForm::Button37Click(TObject*) {
    if (!MayWrite(LightingPiece(lighting::kCustomEffectsPiece))) {
        return;
    }
    UploadBlock(Button37, CMD_WRITE_CUSTOM_EFFECTS, 0,
                LightingBlock.data() + lighting::kCustomEffectGroups,
                static_cast<std::uint32_t>(custom_effect::kAllGroupsSize));
}

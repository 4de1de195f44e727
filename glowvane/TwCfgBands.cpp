// The settings dialog's two band pages: a read-only list of the bands, and
// over the clicked cell a small editor of that band's bin, gain or
// neighbour count.
#include <algorithm>
#include <optional>

#include "ConfigDialogValues.h"
#include "TwCfg.h"
#include "vcl/Mouse.h"

namespace {

// Values are list column positions in the order CreateBandPage adds the columns; BandListClick
// ignores the index column and anything past kRightMix.
enum BandColumn { kIndex = 0, kFreq = 1, kGain = 2, kLeftMix = 3, kRightMix = 4 };

// Frequency combo item k shows bin k + 1, so the item index of a band is Freq - 1 and bin 0 is
// never offered.
constexpr int kMaxBin = 2047;  // the frequency combo's last item
// The left and right mix combos hold 0 to 30, so their item index equals the count itself.
constexpr int kMaxMixCount = 30;

}  // namespace

void TwCfg::CreateBandPage(BandPage& page, TTabSheet* sheet, const std::string& prefix) {
    page.list = new TListView(sheet);
    page.list->SetAlign(alClient);
    page.list->SetGridLines(true);
    page.list->Font().SetName("Tahoma");
    page.list->Font().SetHeight(-Scaled(13));
    page.list->AddColumn("Index", Scaled(50));
    page.list->AddColumn("频率(Frequency)", Scaled(140));
    page.list->AddColumn("增益(Gain)", Scaled(140));
    page.list->AddColumn("左侧混合频段(Num of left mixed bands)", Scaled(270));
    page.list->AddColumn("右侧混合频段(Num of right mixed bands)", Scaled(270));
    for (int column = kFreq; column <= kRightMix; ++column) {
        page.list->SetColumnAlignment(column, taCenter);
    }
    // BandListClick has no coordinates of its own and hit-tests the last position stored here; a
    // non-left button leaves the old point. The lambda holds page by reference, so page must
    // outlive the list.
    page.list->OnMouseUp = [this, &page](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) {
            page.clickAt = TPoint{x, y};
        }
    };

    // The editors are children of the sheet, not the list, and start hidden; the name prefix keeps
    // the two pages' combos apart.
    auto combo = [&](const char* name) {
        auto* box = new TComboBox(sheet);
        box->SetName(prefix + name);
        box->SetDropDownCount(18);
        box->Font().SetName("Tahoma");
        box->Font().SetHeight(-Scaled(10));
        box->Hide();
        return box;
    };
    page.freq = combo("Freq");
    page.left = combo("Lb");
    page.right = combo("Rb");
    page.gain = new TEdit(sheet);
    page.gain->SetAlignment(taCenter);
    page.gain->Hide();
}

void TwCfg::FillDeviceBandPage() {
    FillBandPage(devicePage_);
}

void TwCfg::FillUiBandPage() {
    FillBandPage(uiPage_);
}

// Rows and combo items are appended, so this runs once per page on empty controls; row i stands
// for bands[i], which the click and commit code rely on.
void TwCfg::FillBandPage(BandPage& page) {
    for (int i = 0; i < page.count; ++i) {
        const BandSetting& band = page.bands[i];
        const int row = page.list->AddItem(std::to_string(i));
        page.list->SetCell(row, kFreq, FrequencyText(band.Freq, BinWidth));
        page.list->SetCell(row, kGain, GeneralFloatText(band.Gain));
        page.list->SetCell(row, kLeftMix, std::to_string(band.LBandMixCount));
        page.list->SetCell(row, kRightMix, std::to_string(band.RBandMixCount));
    }
    // Example: item 0 is bin 1 and item 2046 is bin 2047.
    for (int bin = 1; bin <= kMaxBin; ++bin) {
        page.freq->Items().Add(FrequencyText(static_cast<std::uint32_t>(bin), BinWidth));
    }
    for (TComboBox* box : {page.left, page.right}) {
        for (int count = 0; count <= kMaxMixCount; ++count) {
            box->Items().Add(std::to_string(count));
        }
        box->SetItemIndex(0);
    }
}

void TwCfg::lvdeviceeditClick(TObject*) {
    BandListClick(devicePage_);
}

void TwCfg::lvUiFreqEditClick(TObject*) {
    BandListClick(uiPage_);
}

// Opens the editor for the clicked cell and hides the others; a click outside the band rows closes
// editors instead.
void TwCfg::BandListClick(BandPage& page) {
    const TPoint at = page.clickAt;
    const int row = page.list->RowAt(at.X, at.Y);
    if (row < 0 || row >= page.count) {
        // Below the last row: a pending gain is committed (or keeps the
        // focus), every other editor goes.
        page.freq->Hide();
        if (page.gain->Visible()) {
            CommitGain(page);
        }
        page.left->Hide();
        page.right->Hide();
        return;
    }
    const int column = page.list->ColumnAt(at.X);
    // ColumnAt past the last column or on the index column leaves every editor as it is.
    if (column <= kIndex || column > kRightMix) {
        return;
    }
    const BandSetting& band = page.bands[row];
    if (column == kGain) {
        // Shown before it is focused, as a hidden control cannot take the focus; gainRow names the
        // band CommitGain will write.
        page.gain->Show();
        page.gain->SetFocus();
        PlaceEditor(page, page.gain, row, column);
        page.gainRow = row;
        page.gain->SetText(GeneralFloatText(band.Gain));
        page.gain->SelectAll();
        page.freq->Hide();
        page.left->Hide();
        page.right->Hide();
        return;
    }
    // A pending gain is committed before a combo opens; if its text is rejected, no combo opens
    // and the focus stays on the gain edit.
    if (page.gain->Visible() && !CommitGain(page)) {
        return;
    }
    TComboBox* const combos[] = {page.freq, page.left, page.right};
    // The gain column returned above, so anything not frequency or left mix here is the right mix
    // column.
    TComboBox* shown = column == kFreq ? page.freq : column == kLeftMix ? page.left : page.right;
    shown->Show();
    shown->SetFocus();
    PlaceEditor(page, shown, row, column);
    // One comboRow serves all three combos of the page, since only one is shown at a time.
    page.comboRow = row;
    // Example: a band on bin 5 selects item 4; a Freq of 0 gives -1, which ComboSelect ignores.
    shown->SetItemIndex(column == kFreq      ? static_cast<int>(band.Freq) - 1
                        : column == kLeftMix ? static_cast<int>(band.LBandMixCount)
                                             : static_cast<int>(band.RBandMixCount));
    page.gain->Hide();
    for (TComboBox* other : combos) {
        if (other != shown) {
            other->Hide();
        }
    }
}

// Cell coordinates are relative to the list, so the list's own position is added. A cell scrolled
// partly off the left is clipped: Left -30, Right 110 gives an editor at 0, 110 wide.
void TwCfg::PlaceEditor(BandPage& page, TControl* editor, int row, int column) {
    const TRect cell = page.list->CellRect(row, column);
    const int left = std::max(cell.Left, 0);
    editor->SetBounds(page.list->Left() + left, page.list->Top() + cell.Top, cell.Right - left,
                      cell.Height());
}

// True when nothing is pending or the value was stored; false when the text is out of range,
// leaving the edit shown and focused.
bool TwCfg::CommitGain(BandPage& page) {
    if (!page.gain->Visible()) {
        return true;  // committed already: hiding the edit moved the focus
    }
    // Only text that parses and lies within minGain to maxGain yields a value.
    const std::optional<double> value =
        DecimalInRange(page.gain->Text(), page.minGain, page.maxGain);
    if (!value) {
        const bool onRow = page.gainRow >= 0 && page.gainRow < page.count;
        // CheckFloatRange gets the band's stored gain, or 0.0 when gainRow is not a band row.
        CheckFloatRange(page.gain, page.minGain, page.maxGain,
                        onRow ? page.bands[page.gainRow].Gain : 0.0);
        page.gain->SetFocus();
        return false;
    }
    // With no valid row the value is dropped, yet the edit still closes.
    if (page.gainRow >= 0 && page.gainRow < page.count) {
        page.bands[page.gainRow].Gain = *value;
        page.list->SetCell(page.gainRow, kGain, GeneralFloatText(*value));
    }
    // Cleared so a later commit without a new click writes to no band.
    page.gainRow = -1;
    page.gain->Hide();
    return true;
}

void TwCfg::GainKeyPress(BandPage& page, char& key) {
    // DecimalKey judges the key against the text that stays once the selection is typed over;
    // Enter then commits.
    key = DecimalKey(key, page.gain->UnselectedText());
    if (key == '\r') {
        CommitGain(page);
    }
}

void TwCfg::DeviceGainKeyPress(TObject*, char& Key) {
    GainKeyPress(devicePage_, Key);
}

void TwCfg::UiGainEditKeyPress(TObject*, char& Key) {
    GainKeyPress(uiPage_, Key);
}

void TwCfg::DeviceGainExit(TObject*) {
    CommitGain(devicePage_);
}

void TwCfg::UiGainEditExit(TObject*) {
    CommitGain(uiPage_);
}

// Stores the combo's item into the band at comboRow: the frequency item plus one, or a count as
// is; item 9 of the frequency combo sets bin 10.
void TwCfg::ComboSelect(BandPage& page, TComboBox* combo) {
    const int item = combo->ItemIndex();
    const int row = page.comboRow;
    // No selection or no opened row leaves the band unchanged.
    if (item < 0 || row < 0 || row >= page.count) {
        return;
    }
    BandSetting& band = page.bands[row];
    if (combo == page.freq) {
        band.Freq = static_cast<std::uint32_t>(item + 1);
        page.list->SetCell(row, kFreq, FrequencyText(band.Freq, BinWidth));
    } else if (combo == page.left) {
        band.LBandMixCount = static_cast<std::uint32_t>(item);
        page.list->SetCell(row, kLeftMix, std::to_string(item));
    } else {
        band.RBandMixCount = static_cast<std::uint32_t>(item);
        page.list->SetCell(row, kRightMix, std::to_string(item));
    }
}

// What the combo shows is stored again as it is left, then it goes.
void TwCfg::ComboExit(BandPage& page, TComboBox* combo) {
    // Only a visible combo stores its value.
    if (!combo->Visible()) {
        return;
    }
    ComboSelect(page, combo);
    combo->Hide();
}

void TwCfg::CbFreqSelect(TObject*) {
    ComboSelect(devicePage_, CbFreq);
}
void TwCfg::cbUiFreqSelect(TObject*) {
    ComboSelect(uiPage_, cbUiFreq);
}
void TwCfg::CbLbSelect(TObject*) {
    ComboSelect(devicePage_, CbLb);
}
void TwCfg::CbRbSelect(TObject*) {
    ComboSelect(devicePage_, CbRb);
}
void TwCfg::cbUiLbSelect(TObject*) {
    ComboSelect(uiPage_, cbUiLb);
}
void TwCfg::cbUiRbSelect(TObject*) {
    ComboSelect(uiPage_, cbUiRb);
}
void TwCfg::CbFreqExit(TObject*) {
    ComboExit(devicePage_, CbFreq);
}
void TwCfg::CbLbExit(TObject*) {
    ComboExit(devicePage_, CbLb);
}
void TwCfg::CbRbExit(TObject*) {
    ComboExit(devicePage_, CbRb);
}
void TwCfg::cbUiFreqExit(TObject*) {
    ComboExit(uiPage_, cbUiFreq);
}
void TwCfg::cbUiLbExit(TObject*) {
    ComboExit(uiPage_, cbUiLb);
}
void TwCfg::cbUiRbExit(TObject*) {
    ComboExit(uiPage_, cbUiRb);
}

// The display list's menu: one column of every display band back to where
// it starts.
void TwCfg::ResetColumn(int column) {
    // Works on Settings->UIFreqBand and lvUiFreqEdit directly, with row i for band i; an unknown
    // column changes nothing.
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        BandSetting& band = Settings->UIFreqBand[i];
        switch (column) {
            case kFreq:
                // Bands start five bins apart from zero: band 0 goes to bin 5, band 9 to bin 14.
                band.Freq = static_cast<std::uint32_t>(i + 5);
                lvUiFreqEdit->SetCell(i, kFreq, FrequencyText(band.Freq, BinWidth));
                break;
            case kGain:
                band.Gain = 1.0;
                lvUiFreqEdit->SetCell(i, kGain, "1");
                break;
            case kLeftMix:
                band.LBandMixCount = 0;
                lvUiFreqEdit->SetCell(i, kLeftMix, "0");
                break;
            case kRightMix:
                band.RBandMixCount = 0;
                lvUiFreqEdit->SetCell(i, kRightMix, "0");
                break;
            default:
                break;
        }
    }
}

void TwCfg::N1Click(TObject*) {
    ResetColumn(kFreq);
}
void TwCfg::N2Click(TObject*) {
    ResetColumn(kGain);
}
void TwCfg::N01Click(TObject*) {
    ResetColumn(kLeftMix);
}
void TwCfg::N02Click(TObject*) {
    ResetColumn(kRightMix);
}

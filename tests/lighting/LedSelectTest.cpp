// The LED picker: which keys it shows and where, what a click on a key
// gives, and its use by the indicator editor against the simulated keyboard.
#include <memory>

#include "IndicatorRecord.h"
#include "KeyTableWalker.h"
#include "LedSelect.h"
#include "LightingEditorsFixture.h"
#include "ProtocolCodes.h"

namespace {

struct Entry {
    int Column, Row;
    std::uint8_t Led0, Led1;  // Led1 as the table holds it, present bit included
    int X, Y, Width, Height, KeyNumber;
};

void PutEntry(std::uint8_t* image, const Entry& e) {
    std::uint8_t* at =
        image + kKeyTableOffset + (e.Column * kKeyTableRows + e.Row) * kKeyTableEntrySize;
    at[0] = e.Led0;
    at[1] = e.Led1;
    at[2] = static_cast<std::uint8_t>(e.X);
    at[3] = static_cast<std::uint8_t>(e.X >> 8);
    at[4] = static_cast<std::uint8_t>(e.Y);
    at[5] = static_cast<std::uint8_t>(e.Y >> 8);
    at[6] = static_cast<std::uint8_t>(e.Width);
    at[7] = static_cast<std::uint8_t>(((e.Width >> 8) & 1) | (e.Height << 1));
    at[8] = static_cast<std::uint8_t>(e.KeyNumber);
}

TImage* ImageOf(const TLedSel& picker, int keyNumber) {
    for (TImage* image : picker.KeyImages()) {
        if (image->Tag() == keyNumber) {
            return image;
        }
    }
    return nullptr;
}

class LedPicker : public LightingEditorsFixture {
protected:
    // A description of three columns and two rows holding the given keys.
    void Describe(TMainForm& form, std::initializer_list<Entry> entries) {
        form.HwConfigImage.fill(0);
        form.HwConfigImage[kMatrixColumnsOffset] = 3;
        form.HwConfigImage[kMatrixRowsOffset] = 2;
        for (const Entry& e : entries) {
            PutEntry(form.HwConfigImage.data(), e);
        }
    }

    // Shows the picker, clicks the key (none: -1) and gives the four results.
    std::array<int, 4> Pick(TMainForm& form, int keyNumber, float scale = 1.0F) {
        std::array<int, 4> results = {-1, -1, -1, -1};
        TLedSel picker(&form, &form, &results[0], &results[1], &results[2], &results[3], scale);
        if (keyNumber >= 0) {
            modal_.AnswerForm([&](TForm&) {
                TImage* image = ImageOf(picker, keyNumber);
                ASSERT_NE(image, nullptr) << keyNumber;
                ClickAt(*image, 2, 2);
            });
        }
        picker.ShowModal();
        return results;
    }
};

}  // namespace

TEST_F(LedPicker, ShowsPresentKeysWhereTheDescriptionPlacesThemAndGivesTheClickedOne) {
    TMainForm& form = Unconnected();
    Describe(form, {
                       {0, 0, 7, 0x85, 101, 20, 40, 36, 10},   // LED byte 1 0x85 gives 5
                       {1, 1, 9, 0x80, 300, 60, 300, 36, 11},  // a width above 255
                       {2, 0, 1, 0x05, 10, 10, 40, 36, 12},    // no present bit
                       {2, 1, 1, 0x81, 10, 10, 40, 36, 13},    // an LED-less key
                       {1, 0, 1, 0x81, 10, 10, 40, 36, 176},   // a number no area holds
                   });
    form.HwConfigImage[kKeyAttributeOffset + 13] = kKeyAttributeNoLed;

    {
        int unused = 0;
        TLedSel picker(&form, &form, &unused, &unused, &unused, &unused, 1.5F);
        ASSERT_EQ(picker.KeyImages().size(), 2U);
        const TImage* first = picker.KeyImages()[0];
        EXPECT_EQ(first->Tag(), 10);
        EXPECT_EQ(first->Left(), 151);
        EXPECT_EQ(first->Top(), 30);
        EXPECT_EQ(first->Width(), 60);
        EXPECT_EQ(first->Height(), 54);
        EXPECT_EQ(picker.KeyImages()[1]->Width(), 450);
        EXPECT_EQ(picker.Caption(), "Choice a Led");
    }
    EXPECT_EQ(Pick(form, 10), (std::array<int, 4>{7, 5, 0, 0}));
    EXPECT_EQ(Pick(form, 11), (std::array<int, 4>{9, 0, 1, 1}));
    EXPECT_EQ(Pick(form, -1), (std::array<int, 4>{-1, -1, -1, -1}));  // closed without a click

    // A description claiming a larger matrix than the table holds, or none.
    form.HwConfigImage[kMatrixColumnsOffset] = 255;
    form.HwConfigImage[kMatrixRowsOffset] = 255;
    std::fill_n(form.HwConfigImage.data() + kKeyTableOffset, kKeyTableCells * kKeyTableEntrySize,
                0x80);
    {
        int unused = 0;
        TLedSel picker(&form, &form, &unused, &unused, &unused, &unused, 1.0F);
        EXPECT_EQ(picker.KeyImages().size(), static_cast<std::size_t>(kKeyTableCells));
    }
    form.HwConfigImage[kMatrixColumnsOffset] = 0;
    EXPECT_EQ(Pick(form, -1), (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST_F(LedPicker, ClosingThePickerByItsWindowButtonLeavesTheResults) {
    TMainForm& form = Unconnected();
    Describe(form, {{0, 0, 7, 0x85, 10, 10, 40, 36, 10}});
    std::array<int, 4> results = {1, 2, 3, 4};
    TLedSel picker(&form, &form, &results[0], &results[1], &results[2], &results[3], 1.0F);
    modal_.AnswerForm([&](TForm& shown) { shown.Close(); });
    picker.ShowModal();
    EXPECT_TRUE(picker.KeyImages().empty());
    EXPECT_EQ(results, (std::array<int, 4>{1, 2, 3, 4}));
}

// The indicator's choose button on the simulated keyboards: the key clicked
// is the switch LED in the label and in the record that Apply sends.
TEST_F(LedPicker, ChosenKeyReachesTheLabelAndTheAppliedRecord) {
    for (const bool extraKeys : {false, true}) {
        kbdsim::SimConfig config;
        kbdsim::HwVariant variant;
        variant.extraKeys = extraKeys;
        config.model.hwConfig = kbdsim::BuildHwConfigImage(variant);
        TMainForm& form = Connected(config);
        std::vector<KeyCell> shown;
        for (const KeyCell& cell : KeyTableCells(form.HwConfigImage, 1.0F)) {
            if (!form.IsHiddenKey(cell.KeyNumber)) {
                shown.push_back(cell);
            }
        }
        ASSERT_GT(shown.size(), 100U);
        // The first key, one in the middle of the board and the last.
        for (const std::size_t at : {std::size_t{0}, shown.size() / 2, shown.size() - 1}) {
            const KeyCell& key = shown[at];
            SCOPED_TRACE(std::to_string(extraKeys ? 108 : 104) + " keys, key " +
                         std::to_string(key.KeyNumber));
            const auto& caps = form.Indicators[0];
            modal_.AnswerForm([&](TForm& picked) {
                auto& picker = dynamic_cast<TLedSel&>(picked);
                ASSERT_EQ(picker.KeyImages().size(), shown.size());
                ClickAt(*ImageOf(picker, key.KeyNumber), 3, 3);
            });
            Press(caps.Choose);
            EXPECT_EQ(caps.LedLabel->Caption(),
                      Text(88) + std::to_string(key.Column) + ":" + std::to_string(key.Row));
            recorder_->Clear();
            Press(caps.Apply);
            ASSERT_TRUE(PumpUntil([&] { return SentWith(CMD_SET_INDICATOR).size() == 1; }));
            const SentFrame frame = SentWith(CMD_SET_INDICATOR)[0];
            EXPECT_EQ(frame[2 + indicator::kLedByte0], key.LedFirst);
            EXPECT_EQ(frame[2 + indicator::kLedByte1], key.LedSecond);
            EXPECT_EQ(frame[2 + indicator::kColumn], key.Column);
            EXPECT_EQ(frame[2 + indicator::kRow], key.Row);
            EXPECT_TRUE(PumpUntil([&] { return DeviceLighting() == form.LightingBlock; }));
            EXPECT_EQ(LedSel, nullptr);  // deleted after use
        }
    }
}

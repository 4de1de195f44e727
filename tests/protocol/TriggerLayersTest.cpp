// The trigger-layer tab against the simulated keyboard: the five grids, the
// download and its reply, the key picture, clicks on the cells that need no
// picker, upload, clear, files.
#include "KbdsimWindowFixture.h"
#include "KeyTableWalker.h"
#include "ProtocolCodes.h"
#include "TriggerGrid.h"
#include "TriggerListDesign.h"

namespace {

using trigger::Column;

class TriggerLayers : public KbdsimWindowFixture {
protected:
    kbdsim::Bytes<kbdsim::kTrigLayerSize> SimLayer(int layer) {
        return sim_->WithModel([layer](kbdsim::KeyboardModel& m) {
            return m.Areas().trigLayers[static_cast<std::size_t>(layer)];
        });
    }

    void SetSimLayer(int layer, const TriggerLayerBytes& bytes) {
        sim_->WithModel([&](kbdsim::KeyboardModel& m) {
            auto& area = m.Areas().trigLayers[static_cast<std::size_t>(layer)];
            std::copy(bytes.begin(), bytes.end(), area.begin());
        });
    }

    // Reads the edited layer from the keyboard and waits for the reply.
    void Download(TMainForm& form) {
        Press(form.Button6);
        EXPECT_FALSE(form.Button6->Enabled());
        ASSERT_TRUE(PumpUntil([&] { return form.Button6->Enabled(); }));
    }

    // A click on the key of the picture with the given number.
    static void ClickKey(TMainForm& form, int keyNumber) {
        for (TImage* image : form.TriggerKeyImages) {
            if (image->Tag() == keyNumber) {
                ClickAt(*image, 3, 3);
                return;
            }
        }
        ADD_FAILURE() << "no key " << keyNumber << " in the picture";
    }
};

TEST_F(TriggerLayers, GridsAreBuiltAsDesignedAtEachScale) {
    for (int ppi : {96, 144}) {
        SetScreenPixelsPerInch(ppi, ppi);
        TMainForm& form = Start();
        const float scale = static_cast<float>(ppi) / 96.0f;
        TTabSheet* const sheets[] = {form.TabSheet3, form.TabSheet4, form.TabSheet5, form.TabSheet6,
                                     form.TabSheet7};
        KeyFunction none;
        std::string noneText;
        form.KeyFunctionDescription(&none, 1, noneText);
        for (int list = 0; list < trigger::ListCount; ++list) {
            MyListView* grid = form.TriggerListView(list);
            ASSERT_NE(grid, nullptr);
            const trigger::ListDesign& design = trigger::kListDesigns[list];
            EXPECT_EQ(grid->ScrollBox()->Parent(), sheets[list]);
            ASSERT_EQ(grid->ColCount(), design.columns);
            ASSERT_EQ(grid->RowCount(), trigger::kLists[list].records + 1);
            for (int c = 0; c < design.columns; ++c) {
                const trigger::ColumnDesign& field = design.column[c];
                EXPECT_EQ(grid->ColWidth(c), static_cast<int>(field.width * scale)) << list;
                const std::string caption =
                    field.caption != nullptr ? field.caption : Text(field.captionId);
                EXPECT_EQ(grid->CellText(c, 0), caption);
                const int alignment = field.kind == Column::Function ? ALIGN_LEFT : ALIGN_CENTER;
                EXPECT_EQ(grid->CellAlignment(c, 0), alignment);
                EXPECT_EQ(grid->CellAlignment(c, 5), alignment);
                // A new window holds nothing: switches off, no functions.
                const std::string empty = field.kind == Column::Enable     ? "OFF"
                                          : field.kind == Column::Time     ? "0ms"
                                          : field.kind == Column::Function ? noneText
                                          : field.kind == Column::Index    ? "4"
                                                                           : "0";
                EXPECT_EQ(grid->CellText(c, 5), empty) << list << " " << c;
            }
            EXPECT_EQ(grid->RowHeight(0), static_cast<int>(design.headerHeight * scale));
            EXPECT_EQ(grid->RowHeight(1), static_cast<int>(design.rowHeight * scale));
            EXPECT_EQ(CellFill(*grid, 0, 3), trigger::kHeaderFill);
            EXPECT_EQ(CellFill(*grid, 2, 0), trigger::kHeaderFill);
            EXPECT_EQ(CellFill(*grid, 2, 3), trigger::kNormalFill);
        }
        EXPECT_EQ(form.TriggerListView(0)->CellText(3, 0), Text(40));
        EXPECT_EQ(form.TriggerListView(0)->CellText(4, 0), Text(48));
        EXPECT_EQ(form.TriggerListView(2)->CellText(3, 0), Text(42));
        EXPECT_EQ(form.TriggerListView(3)->CellText(3, 0), Text(44));
    }
}

TEST_F(TriggerLayers, DownloadFillsEveryListFromTheKeyboard) {
    TMainForm& form = Connected();
    // Layer 0 as the keyboard comes: one Fn record for its Fn key.
    Download(form);
    const auto factory = SimLayer(0);
    EXPECT_TRUE(std::equal(factory.begin(), factory.end(), form.TriggerLayer[0].begin()));
    MyListView& fn = *form.FnKeyListView;
    EXPECT_NE(factory[0], 0);
    EXPECT_EQ(fn.CellText(1, 1), "ON");
    EXPECT_EQ(fn.CellText(2, 1), std::to_string(factory[0]));
    EXPECT_EQ(fn.CellText(3, 1), Description(form, &factory[2]));
    EXPECT_NE(fn.CellText(3, 1), fn.CellText(3, 2));

    // A layer with something in every list.
    TriggerLayerBytes bytes{};
    std::uint8_t* combo = &bytes[trigger::Record(trigger::Combos, 3)];
    combo[0] = 0x07;  // on, three keys
    combo[1] = 50;
    combo[4] = 22;
    std::uint8_t* repeat = &bytes[trigger::Record(trigger::Repeats, 63)];
    repeat[0] = 30;
    repeat[1] = 0xFE;  // off, 127 clicks
    std::uint8_t* twoInOne = &bytes[trigger::Record(trigger::TwoInOnes, 1)];
    twoInOne[1] = 0x03;
    twoInOne[2] = 0xE8;  // 1000 ms
    twoInOne[3] = 0x03;
    twoInOne[8] = 1;  // function 1
    twoInOne[9] = 3;
    std::uint8_t* hold = &bytes[trigger::Record(trigger::Holds, 10)];
    hold[1] = 0x15;  // on, 10
    SetSimLayer(6, bytes);
    Choose(form.ComboBox2, 6);
    Download(form);
    EXPECT_EQ(form.TriggerLayer[6], bytes);
    MyListView& combos = *form.ComboKeyListView;
    EXPECT_EQ(combos.CellText(1, 4), "ON");
    EXPECT_EQ(combos.CellText(2, 4), "50");
    EXPECT_EQ(combos.CellText(3, 4), "3");
    EXPECT_EQ(combos.CellText(6, 4), "22");
    EXPECT_EQ(form.RepeatKeyListView->CellText(1, 64), "OFF");
    EXPECT_EQ(form.RepeatKeyListView->CellText(2, 64), "30");
    EXPECT_EQ(form.RepeatKeyListView->CellText(3, 64), "127");
    EXPECT_EQ(form.TwoInOneKeyListView->CellText(1, 2), "ON");
    EXPECT_EQ(form.TwoInOneKeyListView->CellText(3, 2), "1000ms");
    EXPECT_EQ(form.TwoInOneKeyListView->CellText(5, 2), Description(form, &twoInOne[8]));
    EXPECT_EQ(form.HoldKeyListView->CellText(3, 11), "10");
    EXPECT_EQ(fn.CellText(1, 1), "OFF");
    EXPECT_EQ(SentCount(CMD_READ_TRIG_LAYER), 2);
    EXPECT_EQ(recorder_->Sent().back()[1], 6);
}

TEST_F(TriggerLayers, AReplyIsStoredIntoItsLayerAndShownOnlyIfThatLayerIsEdited) {
    TMainForm& form = Connected();
    SetSimLayer(2, TriggerPattern());
    Choose(form.ComboBox2, 2);
    Press(form.Button6);
    // The user turns to another layer before the reply is there.
    Choose(form.ComboBox2, 5);
    ASSERT_TRUE(PumpUntil([&] { return form.Button6->Enabled(); }));
    EXPECT_EQ(form.TriggerLayer[2], TriggerPattern());
    for (int list = 0; list < trigger::ListCount; ++list) {
        EXPECT_EQ(form.TriggerListView(list)->CellText(2, 1), "0") << list;
    }
    Choose(form.ComboBox2, 2);
    const std::uint8_t* fn = &form.TriggerLayer[2][trigger::Record(trigger::FnKeys, 0)];
    EXPECT_EQ(form.FnKeyListView->CellText(2, 1), std::to_string(fn[0]));
}

// One click (and where a key cell is pending, a key of the picture) on each
// kind of cell of a layer that is not the first: exactly the bytes of that
// field change, in that layer only, the cell shows it, and an upload puts
// exactly that layer into the keyboard.
TEST_F(TriggerLayers, ClicksEditExactlyTheirFieldAndTheUploadSendsIt) {
    TMainForm& form = Connected();
    Choose(form.ComboBox2, kEditedTriggerLayer);
    struct Case {
        int list, row, column;
        TMouseButton button;
        int key;                          // > 0: clicked in the picture after the cell
        std::size_t byte;                 // within the record
        std::vector<std::uint8_t> after;  // the field's bytes from `byte` on
        const char* text;                 // null: the function's description
    };
    const TriggerLayerBytes pattern = TriggerPattern();
    const auto at = [&](int list, int row, std::size_t byte) {
        return pattern[trigger::Record(static_cast<trigger::List>(list), row - 1) + byte];
    };
    const std::uint8_t fnEnable = at(trigger::FnKeys, 3, 1);
    const std::uint8_t comboEnable = at(trigger::Combos, 5, 0);
    const std::uint8_t repeatEnable = at(trigger::Repeats, 2, 1);
    const std::uint8_t twoEnable = at(trigger::TwoInOnes, 9, 1);
    const std::uint8_t holdValue = at(trigger::Holds, 64, 1);
    ASSERT_FALSE(form.TriggerKeyImages.empty());
    const int last = form.TriggerKeyImages.back()->Tag();
    const std::string lastText = std::to_string(last);
    const Case cases[] = {
        // Enable: the Fn keys switch the whole byte, the others bit 0.
        {trigger::FnKeys, 3, 1, mbLeft, 0, 1, {std::uint8_t(fnEnable ? 0 : 1)}, nullptr},
        {trigger::Combos, 5, 1, mbLeft, 0, 0, {std::uint8_t(comboEnable ^ 1)}, nullptr},
        {trigger::Repeats, 2, 1, mbLeft, 0, 1, {std::uint8_t(repeatEnable ^ 1)}, nullptr},
        {trigger::TwoInOnes, 9, 1, mbLeft, 0, 1, {std::uint8_t(twoEnable ^ 1)}, nullptr},
        {trigger::Holds, 64, 1, mbLeft, 0, 1, {std::uint8_t(holdValue ^ 1)}, nullptr},
        {trigger::Holds, 64, 1, mbRight, 0, 1, {holdValue}, nullptr},  // no change
        // Key cells take the key clicked in the picture.
        {trigger::FnKeys, 3, 2, mbLeft, 42, 0, {42}, "42"},
        {trigger::Combos, 5, 2, mbLeft, 17, 1, {17}, "17"},
        {trigger::Combos, 5, 6, mbLeft, 30, 4, {30}, "30"},
        {trigger::Repeats, 7, 2, mbLeft, 99, 0, {99}, "99"},
        {trigger::TwoInOnes, 64, 2, mbLeft, 5, 0, {5}, "5"},
        {trigger::Holds, 1, 2, mbLeft, last, 0, {std::uint8_t(last)}, lastText.c_str()},
        // The right button clears.
        {trigger::Combos, 8, 5, mbRight, 0, 3, {0}, "0"},
        {trigger::Combos, 8, 3, mbRight, 0, 0, {std::uint8_t(at(1, 8, 0) & 1)}, "0"},
        {trigger::Repeats, 9, 3, mbRight, 0, 1, {std::uint8_t(at(2, 9, 1) & 1)}, "0"},
        {trigger::Holds, 9, 3, mbRight, 0, 1, {std::uint8_t(at(4, 9, 1) & 1)}, "0"},
        {trigger::TwoInOnes, 4, 3, mbRight, 0, 2, {0, 0}, "0ms"},
        {trigger::Repeats, 9, 2, mbRight, 0, 0, {0}, "0"},
        {trigger::FnKeys, 8, 5, mbRight, 0, 10, {0, 0, 0, 0}, nullptr},
        {trigger::TwoInOnes, 2, 6, mbRight, 0, 12, {0, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        form.TriggerLayer = EveryTriggerLayer(pattern);
        form.RefreshTriggerLists(kEditedTriggerLayer);
        MyListView& grid = *form.TriggerListView(c.list);
        ClickCell(grid, c.column, c.row, c.button);
        if (c.key > 0) {
            ClickKey(form, 1);  // overwritten by the next
            ClickKey(form, c.key);
        }
        TriggerLayerBytes expected = pattern;
        const std::size_t record = trigger::Record(static_cast<trigger::List>(c.list), c.row - 1);
        std::copy(c.after.begin(), c.after.end(), expected.begin() + record + c.byte);
        EXPECT_EQ(form.TriggerLayer, EveryTriggerLayer(expected))
            << c.list << " " << c.row << " " << c.column;
        const std::string shown =
            c.text != nullptr ? c.text
            : trigger::kListDesigns[c.list].column[c.column].kind == Column::Enable
                ? ((c.list == 0 ? expected[record + c.byte] != 0
                                : (expected[record + c.byte] & 1) != 0)
                       ? "ON"
                       : "OFF")
                : Description(form, &expected[record + c.byte]);
        EXPECT_EQ(grid.CellText(c.column, c.row), shown) << c.list << " " << c.column;
    }

    // The last case's layer goes to the keyboard as it is, into its place.
    auto expected = SimAreas().trigLayers;
    expected[kEditedTriggerLayer] = form.TriggerLayer[kEditedTriggerLayer];
    const int before = SentCount(CMD_TRIG_LAYER_DATA);
    Press(form.Button7);
    EXPECT_TRUE(form.Button7->Enabled());
    EXPECT_EQ(SentCount(CMD_TRIG_LAYER_DATA) - before, 51);
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().trigLayers == expected; }));
}

// Every field of a record that is not a list's first, at the byte where the
// keyboard keeps it: read from the keyboard into its own cell, cleared by a
// click on that cell, and written back to the keyboard and into a file at the
// same byte. The offsets are counted by hand from the lists' places in the
// layer (0, 112, 784, 1168, 2192) and their record sizes (14, 14, 6, 16, 10).
TEST_F(TriggerLayers, EveryFieldLiesAtItsByteOnTheWireAndInFiles) {
    struct Field {
        int list, row, column;
        Column kind;
        std::size_t at;  // in the layer
    };
    const Field fields[] = {
        // Fn key record 2 (row 3) at 28.
        {trigger::FnKeys, 3, 1, Column::Enable, 29},
        {trigger::FnKeys, 3, 2, Column::Key, 28},
        {trigger::FnKeys, 3, 3, Column::Function, 30},
        {trigger::FnKeys, 3, 4, Column::Function, 34},
        {trigger::FnKeys, 3, 5, Column::Function, 38},
        // Combination record 4 (row 5) at 168: enable and TKeyNum share byte 0.
        {trigger::Combos, 5, 2, Column::Key, 169},
        {trigger::Combos, 5, 3, Column::Count, 168},
        {trigger::Combos, 5, 1, Column::Enable, 168},
        {trigger::Combos, 5, 4, Column::Key, 170},
        {trigger::Combos, 5, 5, Column::Key, 171},
        {trigger::Combos, 5, 6, Column::Key, 172},
        {trigger::Combos, 5, 7, Column::Key, 173},
        {trigger::Combos, 5, 8, Column::Function, 174},
        {trigger::Combos, 5, 9, Column::Function, 178},
        // Repeat record 63 (row 64), the list's last, at 1162.
        {trigger::Repeats, 64, 1, Column::Enable, 1163},
        {trigger::Repeats, 64, 2, Column::Key, 1162},
        {trigger::Repeats, 64, 3, Column::Count, 1163},
        {trigger::Repeats, 64, 4, Column::Function, 1164},
        // Two-in-one record 1 (row 2) at 1184.
        {trigger::TwoInOnes, 2, 1, Column::Enable, 1185},
        {trigger::TwoInOnes, 2, 2, Column::Key, 1184},
        {trigger::TwoInOnes, 2, 3, Column::Time, 1186},
        {trigger::TwoInOnes, 2, 4, Column::Function, 1188},
        {trigger::TwoInOnes, 2, 5, Column::Function, 1192},
        {trigger::TwoInOnes, 2, 6, Column::Function, 1196},
        // Hold record 63 (row 64) at 2822: its last function ends the layer.
        {trigger::Holds, 64, 3, Column::Count, 2823},
        {trigger::Holds, 64, 1, Column::Enable, 2823},
        {trigger::Holds, 64, 2, Column::Key, 2822},
        {trigger::Holds, 64, 4, Column::Function, 2824},
        {trigger::Holds, 64, 5, Column::Function, 2828},
    };
    TMainForm& form = Connected();
    const TriggerLayerBytes keyboard = TriggerPattern(kEditedTriggerLayer);
    SetSimLayer(kEditedTriggerLayer, keyboard);
    Choose(form.ComboBox2, kEditedTriggerLayer);
    Download(form);
    const auto shown = [&](const Field& f, const TriggerLayerBytes& bytes) -> std::string {
        const std::uint8_t* at = &bytes[f.at];
        switch (f.kind) {
            case Column::Enable:  // the Fn keys switch the whole byte, the others bit 0
                return (f.list == trigger::FnKeys ? *at != 0 : (*at & 1) != 0) ? "ON" : "OFF";
            case Column::Key:
                return std::to_string(*at);
            case Column::Count:
                return std::to_string(*at >> 1);
            case Column::Time:
                return std::to_string(at[0] | at[1] << 8) + "ms";
            default:
                return Description(form, at);
        }
    };
    for (const Field& f : fields) {
        EXPECT_EQ(form.TriggerListView(f.list)->CellText(f.column, f.row), shown(f, keyboard))
            << f.list << " " << f.column;
    }

    // A left click switches an enable cell, a right click clears any other.
    const auto before = SimAreas().trigLayers;
    TriggerLayerBytes expected = keyboard;
    for (const Field& f : fields) {
        std::uint8_t* at = &expected[f.at];
        const TriggerLayerBytes previous = expected;
        switch (f.kind) {
            case Column::Enable:
                *at = f.list == trigger::FnKeys ? (*at == 0 ? 1 : 0) : *at ^ 1;
                break;
            case Column::Count:
                *at &= 1;
                break;
            case Column::Time:
                at[0] = at[1] = 0;
                break;
            case Column::Function:
                std::fill(at, at + 4, 0);
                break;
            default:
                *at = 0;
                break;
        }
        ASSERT_NE(expected, previous) << f.list << " " << f.column;  // the field held something
        MyListView& grid = *form.TriggerListView(f.list);
        ClickCell(grid, f.column, f.row, f.kind == Column::Enable ? mbLeft : mbRight);
        EXPECT_EQ(form.TriggerLayer[kEditedTriggerLayer], expected) << f.list << " " << f.column;
        EXPECT_EQ(grid.CellText(f.column, f.row), shown(f, expected)) << f.list << " " << f.column;
    }

    auto written = before;
    written[kEditedTriggerLayer] = expected;
    Press(form.Button7);
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().trigLayers == written; }));
    modal_.AnswerFile((folder_ / "edited.TLCfg").string());
    Press(form.Button10);
    EXPECT_EQ(ReadFile("edited.TLCfg"),
              std::string("\x11\x86", 2) + std::string(expected.begin(), expected.end()));
}

TEST_F(TriggerLayers, AKeyClickWritesOnlyIntoAPendingKeyCellOfTheListShown) {
    TMainForm& form = Connected();
    MyListView& fn = *form.FnKeyListView;
    ClickKey(form, 9);  // nothing pending yet
    ClickCell(fn, 2, 4);
    ClickCell(fn, 1, 2);  // the enable cell forgets the pending key cell
    ClickKey(form, 9);
    EXPECT_EQ(form.TriggerLayer[0][trigger::Record(trigger::FnKeys, 3)], 0);
    ClickCell(fn, 1, 2);
    // A count cell is pending, but holds no key.
    ClickCell(*form.RepeatKeyListView, 3, 2);
    EXPECT_EQ(form.CurrentTriggerSubTab, 0);
    ClickCell(*form.RepeatKeyListView, 2, 2);
    EXPECT_EQ(form.CurrentTriggerSubTab, trigger::Repeats);
    ClickCell(*form.RepeatKeyListView, 3, 2);
    ClickKey(form, 9);
    const TriggerLayerBytes zero{};
    EXPECT_EQ(form.TriggerLayer[0], zero);
    // A key cell is drawn selected once the key is set.
    ClickCell(*form.RepeatKeyListView, 2, 2);
    ClickKey(form, 9);
    EXPECT_EQ(form.TriggerLayer[0][trigger::Record(trigger::Repeats, 1)], 9);
    EXPECT_EQ(CellFill(*form.RepeatKeyListView, 2, 2), trigger::kSelectedFill);
    // A right click on the pending cell keeps it selected; elsewhere normal.
    ClickCell(*form.RepeatKeyListView, 2, 2, mbRight);
    EXPECT_EQ(CellFill(*form.RepeatKeyListView, 2, 2), trigger::kSelectedFill);
    ClickCell(*form.RepeatKeyListView, 2, 5, mbRight);
    EXPECT_EQ(CellFill(*form.RepeatKeyListView, 2, 5), trigger::kNormalFill);
}

TEST_F(TriggerLayers, TheKeyPictureShowsThePresentKeysLessTheFnAndLightingKeys) {
    TMainForm& form = StartWith();
    EXPECT_TRUE(form.TriggerKeyImages.empty());
    ConnectKeyboard(form);
    std::vector<int> expected;
    bool hidden = false;
    for (const KeyCell& key : KeyTableCells(form.HwConfigImage, form.DpiScale)) {
        if (form.IsHiddenTriggerKey(key.KeyNumber)) {
            hidden = true;
        } else {
            expected.push_back(key.KeyNumber);
        }
    }
    EXPECT_TRUE(hidden);  // the simulated board has an Fn key
    std::vector<int> shown;
    for (TImage* image : form.TriggerKeyImages) {
        shown.push_back(image->Tag());
        EXPECT_EQ(image->Parent(), form.Panel10);
    }
    EXPECT_EQ(shown, expected);

    // Another reference layer rebuilds the picture; without the keyboard it
    // stays as it was.
    Choose(form.ComboBox1, 3);
    EXPECT_EQ(form.TriggerKeyImages.size(), expected.size());
    const std::vector<TImage*> before = form.TriggerKeyImages;
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.RwHid->GetLinkState() == LINK_NONE; }));
    Choose(form.ComboBox1, 1);
    EXPECT_EQ(form.TriggerKeyImages, before);
}

// The picture labels its keys from the function layer chosen above it.
TEST_F(TriggerLayers, TheKeyPictureLabelsTheChosenFunctionLayer) {
    TMainForm& form = Connected();
    ASSERT_FALSE(form.TriggerKeyImages.empty());
    const int key = form.TriggerKeyImages.back()->Tag();
    for (int l = 0; l < kFunctionLayers; ++l) {
        FunctionLayerArea& layer = form.FunctionLayer[static_cast<std::size_t>(l)];
        layer = {};
        layer[SlotAOffset(key)] = KF_KEY;
        layer[SlotAOffset(key) + 1] = static_cast<std::uint8_t>(0x04 + l);
    }
    for (int l : {6, 2}) {
        Choose(form.ComboBox1, l);
        const KeyFunction none{};
        const KeyFunction chosen{KF_KEY, static_cast<std::uint8_t>(0x04 + l), 0, 0};
        std::string upper;
        std::string lower;
        form.KeyFunctionDescription(&none, 0, upper);
        form.KeyFunctionDescription(&chosen, 0, lower);
        ASSERT_EQ(form.TriggerKeyImages.back()->Tag(), key);
        EXPECT_EQ(form.TriggerKeyImages.back()->Hint(),
                  Text(220) + upper + "\r\n" + Text(221) + lower)
            << l;
    }
}

TEST_F(TriggerLayers, EveryKeyOfAFullTableGetsItsImage) {
    TMainForm& form = Connected();
    // All 22 x 6 cells present, none of them special.
    std::uint8_t* hw = form.HwConfigImage.data();
    hw[kMatrixColumnsOffset] = 22;
    hw[kMatrixRowsOffset] = 6;
    for (int cell = 0; cell < 132; ++cell) {
        std::uint8_t* entry = hw + kKeyTableOffset + cell * kKeyTableEntrySize;
        entry[1] = 0x80;
        entry[6] = 30;
        entry[7] = 30 << 1;
        entry[8] = static_cast<std::uint8_t>(cell);
        hw[kKeyAttributeOffset + cell] = 0;
    }
    form.BuildTriggerKeyPicture(form.Panel10);
    ASSERT_EQ(form.TriggerKeyImages.size(), 132u);
    EXPECT_EQ(form.TriggerKeyImages.back()->Tag(), 131);
    ClickCell(*form.HoldKeyListView, 2, 64);
    ClickKey(form, 131);
    EXPECT_EQ(form.TriggerLayer[0][trigger::Record(trigger::Holds, 63)], 131);
}

TEST_F(TriggerLayers, SaveAndLoadKeepTheEditedLayerAndRefuseOtherFiles) {
    TMainForm& form = Start();
    form.TriggerLayer[1] = TriggerPattern();
    Choose(form.ComboBox2, 1);
    const std::string file = (folder_ / "layer.TLCfg").string();
    modal_.AnswerFile(file);
    Press(form.Button10);
    EXPECT_EQ(ReadFile("layer.TLCfg").size(), 2u + kTriggerLayerSize);

    Choose(form.ComboBox2, 4);
    modal_.AnswerFile(file);
    Press(form.Button9);
    EXPECT_EQ(form.TriggerLayer[4], TriggerPattern());
    EXPECT_EQ(form.FnKeyListView->CellText(2, 1), std::to_string(TriggerPattern()[0]));

    // A function-layer file is refused before anything changes.
    WriteFile("fn.FLCfg", std::string("\x10\x86", 2) + std::string(1408, '\x05'));
    form.TriggerLayer[4] = {};
    form.RefreshTriggerLists(4);
    modal_.ClearLog();
    modal_.AnswerFile((folder_ / "fn.FLCfg").string());
    Press(form.Button9);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(226)});
    EXPECT_EQ(form.TriggerLayer[4], TriggerLayerBytes{});
    EXPECT_EQ(form.FnKeyListView->CellText(2, 1), "0");
}

TEST_F(TriggerLayers, ClearAsksAndZeroesOnlyTheEditedLayer) {
    TMainForm& form = Start();
    form.TriggerLayer[3] = TriggerPattern();
    form.TriggerLayer[4] = TriggerPattern();
    Choose(form.ComboBox2, 3);
    modal_.AnswerBoxWithKey(BoxKey::Escape);  // Escape means No
    Press(form.Button8);
    EXPECT_EQ(form.TriggerLayer[3], TriggerPattern());
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Text, Text(222));
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Caption, "Warning");
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Flags, MB_YESNO | MB_ICONQUESTION);
    modal_.AnswerBox(IDYES);
    Press(form.Button8);
    const TriggerLayerBytes zero{};
    EXPECT_EQ(form.TriggerLayer[3], zero);
    EXPECT_EQ(form.TriggerLayer[4], TriggerPattern());
    EXPECT_EQ(form.FnKeyListView->CellText(1, 1), "OFF");
    EXPECT_EQ(form.TwoInOneKeyListView->CellText(3, 64), "0ms");
}

TEST_F(TriggerLayers, WithoutTheKeyboardNothingIsSent) {
    TMainForm& form = StartWith();
    Press(form.Button7);
    Press(form.Button6);
    EXPECT_EQ(modal_.BoxTexts(), (std::vector<std::string>{Text(211), Text(211)}));
    EXPECT_TRUE(form.Button6->Enabled());
    EXPECT_TRUE(form.Button7->Enabled());
    EXPECT_TRUE(recorder_->Sent().empty());
}

}  // namespace

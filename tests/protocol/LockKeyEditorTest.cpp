// The lock-key editor against the simulated keyboard: what each stored value
// shows, storing a picked key, the popup's cell under the mouse (also with
// the list scrolled sideways) and the transfers.
#include "EditorListFixture.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"

namespace {

class LockKeys : public EditorListFixture {
protected:
    TMainForm& Connected() { return ConnectedOn(&TMainForm::TabSheet8); }

    ::LockKeyTable SimTable() {
        return sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            ::LockKeyTable table;
            const auto& stored = model.Areas().lockKeys;
            std::copy(stored.begin(), stored.end(), table.begin());
            return table;
        });
    }
    void SetSimKey(int group, int key, std::uint16_t value) {
        sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            ::LockKeyTable table;
            std::copy(model.Areas().lockKeys.begin(), model.Areas().lockKeys.end(), table.begin());
            PutLockKey(table, group, key, value);
            std::copy(table.begin(), table.end(), model.Areas().lockKeys.begin());
        });
    }
    // Rows and columns of the keys that are not zero.
    std::vector<std::pair<int, int>> Filled(const TMainForm& form) {
        std::vector<std::pair<int, int>> cells;
        for (int group = 0; group < kLockKeyGroups; ++group) {
            for (int key = 0; key < kLockKeysPerGroup; ++key) {
                if (GetLockKey(form.LockKeyTable, group, key) != 0) {
                    cells.emplace_back(group, key + 1);
                    EXPECT_NE(form.LockKeyEdit->Cell(group, key + 1), "") << group << "," << key;
                } else {
                    EXPECT_EQ(form.LockKeyEdit->Cell(group, key + 1), "") << group << "," << key;
                }
            }
        }
        return cells;
    }
    void FillAll(TMainForm& form) {
        for (int group = 0; group < kLockKeyGroups; ++group) {
            for (int key = 0; key < kLockKeysPerGroup; ++key) {
                PutLockKey(form.LockKeyTable, group, key, 0x04);
            }
        }
        form.RefreshLockKeyEdit();
    }
};

TEST_F(LockKeys, DownloadShowsEachStoredValueAsItsKeyOrEmpty) {
    TMainForm& form = Connected();
    EXPECT_EQ(form.LockKeyEdit->ItemCount(), kLockKeyGroups);
    EXPECT_EQ(form.LockKeyEdit->ColumnCount(), 9);
    EXPECT_EQ(form.LockKeyEdit->ColumnCaption(8), "Key8");
    struct Case {
        int group, key;
        std::uint16_t value;
        KeyFunction shown;  // KF_NONE: an empty cell
    };
    const Case cases[] = {
        {0, 0, 0x00E3, {KF_KEY, 0xE3, 0, 0}},  // the simulated Windows keys
        {0, 1, 0x00E7, {KF_KEY, 0xE7, 0, 0}},
        {5, 2, 0x80E9, {KF_MEDIA_KEY, 0, 0xE9, 0}},  // a consumer usage
        {6, 0, 0x8010, {}},                          // a consumer usage below 0xB0
        {7, 7, 0x0003, {}},                          // a keyboard usage below 4
        {8, 1, 0x0504, {KF_KEY, 0x04, 0, 0}},        // only bits 0-7 count
        // Each side of the first named usage of each kind, and the largest.
        {9, 0, 0x80B0, {KF_MEDIA_KEY, 0, 0xB0, 0}},
        {9, 1, 0x80AF, {}},
        {9, 2, 0xFFFF, {KF_MEDIA_KEY, 0, 0xFF, 0x7F}},
        {9, 3, 0x8000, {}},
        {10, 4, 0x0004, {KF_KEY, 0x04, 0, 0}},
        {10, 5, 0x00FF, {KF_KEY, 0xFF, 0, 0}},
    };
    for (const Case& c : cases) {
        SetSimKey(c.group, c.key, c.value);
    }
    Transfer(form.Button17);
    EXPECT_EQ(recorder_->SentCodes(), std::vector<int>{CMD_READ_LOCK_KEYS});
    EXPECT_EQ(form.LockKeyTable, SimTable());
    for (const Case& c : cases) {
        const std::string expected = c.shown.type == KF_NONE ? "" : Described(c.shown, 1);
        EXPECT_EQ(form.LockKeyEdit->Cell(c.group, c.key + 1), expected) << c.group << "," << c.key;
    }
    EXPECT_EQ(form.LockKeyEdit->Cell(0, 3), "");

    // Values shown empty go back unchanged.
    recorder_->Clear();
    SetSimKey(6, 0, 0);
    Transfer(form.Button18);
    const std::vector<SentFrame> sent = recorder_->Sent();
    ASSERT_EQ(sent.size(), 19u);
    EXPECT_EQ(sent.back()[1], 16);
    for (const SentFrame& frame : sent) {
        EXPECT_EQ(frame[0], CMD_LOCK_KEY_DATA);
        EXPECT_EQ(ChunkValue(frame.data()), 0);
    }
    EXPECT_EQ(SimTable(), form.LockKeyTable);
    EXPECT_EQ(GetLockKey(SimTable(), 6, 0), 0x8010);
}

TEST_F(LockKeys, StoringKeepsOnlyKeyboardAndMediaKeysInTheirCell) {
    TMainForm& form = Connected();
    struct Case {
        KeyFunction picked;
        int column, row;
        std::size_t at;       // offset of the key in the table
        std::uint8_t lo, hi;  // the bytes stored there; 0, 0 when nothing is
        bool stored;
    };
    const Case cases[] = {
        {{KF_MEDIA_KEY, 0, 0xE9, 0x00}, 3, 5, 84, 0xE9, 0x80, true},
        {{KF_KEY, 0x04, 0, 0}, 1, 0, 0, 0x04, 0x00, true},
        {{KF_KEY, 0x2C, 0x12, 0x34}, 8, 63, 1022, 0x2C, 0x00, true},
        {{KF_KEY, 0xFF, 0, 0}, 6, 9, 154, 0xFF, 0x00, true},
        {{KF_MEDIA_KEY, 0, 0x2A, 0x02}, 4, 9, 150, 0x2A, 0x82, true},  // both bytes of the usage
        {{KF_MEDIA_KEY, 0, 0xFF, 0x7F}, 5, 9, 152, 0xFF, 0xFF, true},  // the largest usage
        {{KF_NONE, 0, 0, 0}, 2, 1, 18, 0, 0, false},                   // the picker's empty result
        {{KF_DELAY, 5, 0, 0}, 2, 2, 34, 0, 0, false},
        {{KF_KEY, 0x04, 0, 0}, 0, 3, 48, 0, 0, false},  // the group's own column
        {{KF_KEY, 0x04, 0, 0}, 9, 3, 64, 0, 0, false},
        {{KF_KEY, 0x04, 0, 0}, 1, 64, 0, 0x04, 0x00, false},  // no such group
        {{KF_KEY, 0x04, 0, 0}, 1, -1, 0, 0x04, 0x00, false},
    };
    for (const Case& c : cases) {
        const ::LockKeyTable before = form.LockKeyTable;
        form.StoreLockKey(reinterpret_cast<const std::uint8_t*>(&c.picked), c.column, c.row);
        const std::string where = std::to_string(c.row) + "," + std::to_string(c.column);
        EXPECT_EQ(form.LockKeyTable[c.at], c.lo) << where;
        EXPECT_EQ(form.LockKeyTable[c.at + 1], c.hi) << where;
        if (c.stored) {
            EXPECT_EQ(form.LockKeyEdit->Cell(c.row, c.column), Described(c.picked, 1)) << where;
        } else {
            EXPECT_EQ(form.LockKeyTable, before) << where;
            if (c.column >= 1 && c.column <= 8) {
                EXPECT_EQ(form.LockKeyEdit->Cell(c.row, c.column), "") << where;
            }
        }
    }
}

TEST_F(LockKeys, APickedKeyGoesToTheCellUnderTheMouse) {
    TMainForm& form = Connected();
    TListView* list = form.LockKeyEdit;
    // Ctrl leaves rows 1 and 2 selected above the row clicked.
    Select(list, {1, 2});
    AnswerPicker("Button114");  // a consumer key
    DoubleClick(list, 5, 3, ssCtrl);
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(form.LockKeyTable[84], 0xE2);
    EXPECT_EQ(form.LockKeyTable[85], 0x80);
    EXPECT_EQ(Filled(form), (std::vector<std::pair<int, int>>{{5, 3}}));
    const std::string media = Described({KF_MEDIA_KEY, 0, 0xE2, 0}, 1);
    EXPECT_EQ(list->Cell(5, 3), media);

    // The group's own column opens no picker; a picker closed without a
    // choice changes nothing.
    modal_.ClearLog();
    DoubleClick(list, 5, 0);
    EXPECT_TRUE(modal_.Log().empty());
    AnswerPicker("none");
    DoubleClick(list, 5, 3);
    EXPECT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(GetLockKey(form.LockKeyTable, 5, 2), 0x80E2);
    EXPECT_EQ(list->Cell(5, 3), media);

    Transfer(form.Button18);
    EXPECT_EQ(GetLockKey(SimTable(), 5, 2), 0x80E2);
    EXPECT_EQ(SimTable(), form.LockKeyTable);
}

TEST_F(LockKeys, EachKeyColumnOfARowReachesItsOwnKey) {
    TMainForm& form = Connected();
    // Eight media keys, one a column, picked in row 40: key k at 640 + 2k.
    const char* buttons[] = {"Button13",  "Button104", "Button125", "Button126",
                             "Button112", "Button124", "Button110", "Button114"};
    for (int column = 1; column <= kLockKeysPerGroup; ++column) {
        AnswerPicker(buttons[column - 1]);
        DoubleClick(form.LockKeyEdit, 40, column);
    }
    ::LockKeyTable expected{};
    const std::uint8_t keys[] = {0xB0, 0x80, 0xB1, 0x80, 0xB3, 0x80, 0xB4, 0x80,
                                 0xB5, 0x80, 0xB6, 0x80, 0xB7, 0x80, 0xE2, 0x80};
    std::copy(std::begin(keys), std::end(keys), expected.begin() + 640);
    EXPECT_EQ(form.LockKeyTable, expected);
    EXPECT_EQ(Filled(form).size(), 8u);  // each shown in its own cell
    EXPECT_EQ(form.LockKeyEdit->Cell(40, 1), Described({KF_MEDIA_KEY, 0, 0xB0, 0}, 1));
    EXPECT_EQ(form.LockKeyEdit->Cell(40, 8), Described({KF_MEDIA_KEY, 0, 0xE2, 0}, 1));

    Transfer(form.Button18);
    EXPECT_EQ(SimTable(), expected);
}

TEST_F(LockKeys, PopupClearsTheCellTheGroupOrTheSelectedGroups) {
    TMainForm& form = Connected();
    FillAll(form);
    const std::size_t all = kLockKeyGroups * kLockKeysPerGroup;

    modal_.AnswerMenu(0);  // clear the key
    RightClick(form.LockKeyEdit, 2, 3);
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].ShownMenu, form.KeyLockPopMenu);
    EXPECT_EQ(form.N1->Caption(), Text(65));
    EXPECT_EQ(form.N2->Caption(), Text(66));
    EXPECT_EQ(form.N3->Caption(), "-");
    EXPECT_EQ(form.N4->Caption(), Text(67));
    auto filled = Filled(form);
    EXPECT_EQ(filled.size(), all - 1);
    EXPECT_EQ(std::count(filled.begin(), filled.end(), std::make_pair(2, 3)), 0);

    // In the group's own column the key is no key: nothing is cleared; the
    // group is.
    modal_.AnswerMenu(0);
    RightClick(form.LockKeyEdit, 4, 0);
    EXPECT_EQ(Filled(form).size(), all - 1);
    modal_.AnswerMenu(1);
    RightClick(form.LockKeyEdit, 4, 0);
    filled = Filled(form);
    EXPECT_EQ(filled.size(), all - 1 - 8);
    EXPECT_EQ(
        std::count_if(filled.begin(), filled.end(), [](auto cell) { return cell.first == 4; }), 0);

    // A left click forgets the cell: "clear the key" then clears nothing.
    ClickAt(*form.LockKeyEdit, Middle(form.LockKeyEdit, 9, 2).X, Middle(form.LockKeyEdit, 9, 2).Y);
    EXPECT_EQ(form.LockKeyPopupCell.Column, 0);
    form.N1->Click();
    EXPECT_EQ(Filled(form).size(), all - 1 - 8);

    Select(form.LockKeyEdit, {1, 3});
    modal_.AnswerMenu(3);  // clear the selected groups
    RightClick(form.LockKeyEdit, 3, 5);
    filled = Filled(form);
    EXPECT_EQ(filled.size(), all - 1 - 3 * 8);
    for (int group : {1, 3, 4}) {
        EXPECT_EQ(std::count_if(filled.begin(), filled.end(),
                                [group](auto cell) { return cell.first == group; }),
                  0)
            << group;
    }
}

TEST_F(LockKeys, TheCellUnderTheMouseFollowsTheListScrolledSideways) {
    TMainForm& form = Connected();
    TListView* list = form.LockKeyEdit;
    const TPoint at = Middle(list, 6, 1);
    ClickAt(*list, at.X, at.Y, mbRight);
    EXPECT_EQ(form.LockKeyPopupCell.Column, 1);
    EXPECT_EQ(form.LockKeyPopupCell.Row, 6);

    // The user has dragged the last column wider than the list shows, and
    // scrolls the rows sideways by one column.
    list->SetColumnWidth(8, 400);
    ProcessMessages();
    list->SetHorzScrollPos(list->ColumnWidth(1));
    ASSERT_GT(list->HorzScrollPos(), 0);
    ClickAt(*list, at.X, at.Y, mbRight);
    EXPECT_EQ(form.LockKeyPopupCell.Column, 2);
    EXPECT_EQ(form.LockKeyPopupCell.Row, 6);
}

}  // namespace

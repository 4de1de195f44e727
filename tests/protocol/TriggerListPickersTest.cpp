// The trigger lists in the shown window: what a choice in a cell's picker
// writes, shows and uploads to the simulated keyboard, that a picker closed
// without one changes nothing, that a cell keeps its text when left, which
// list the key picture writes into, and where the keyboard focus goes when
// the mouse leaves a grid. (These show the window and dialogs, which Qt
// paints in threads of its own: they stay out of the thread-sanitized window
// tests.)
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>

#include "FuncSelect.h"
#include "KbdsimWindowFixture.h"
#include "NumSelect.h"
#include "ProtocolCodes.h"
#include "TimeSelect.h"
#include "TriggerGrid.h"
#include "TriggerListDesign.h"

namespace {

using TriggerListPickers = KbdsimWindowFixture;

// A number button, after checking the numbers offered.
std::function<void(TForm&)> Number(int cols, int rows, int first, int last, int choice) {
    return [=](TForm& form) {
        auto& picker = dynamic_cast<TnSelect&>(form);
        EXPECT_EQ(picker.Cols, cols);
        EXPECT_EQ(picker.Rows, rows);
        EXPECT_EQ(picker.First, first);
        EXPECT_EQ(picker.Last, last);
        for (int i = 0; i < picker.ControlCount(); ++i) {
            auto* button = dynamic_cast<TButton*>(picker.Controls(i));
            if (button != nullptr && button->Tag() == choice) {
                ClickAt(*button, 5, 5);
                return;
            }
        }
        ADD_FAILURE() << "no button " << choice;
    };
}

// How the user leaves the time picker's field to take what was typed.
enum class Leave { Enter, TabAndSpace, ClickOk };

// A time typed key by key over the cell's time, which the picker opens on,
// and taken by leaving the field the given way.
std::function<void(TForm&)> Time(int stored, const char* typed, Leave leave) {
    return [=](TForm& form) {
        auto& picker = dynamic_cast<TTSel&>(form);
        EXPECT_EQ(picker.Min, 10);
        EXPECT_EQ(picker.Max, 1000);
        EXPECT_EQ(picker.Edit1->Text(), std::to_string(stored));
        QApplication::setActiveWindow(picker.Widget());
        picker.Edit1->SetFocus();
        picker.Edit1->SelectAll();
        QTest::keyClicks(picker.Edit1->Widget(), typed);
        switch (leave) {
            case Leave::Enter:
                QTest::keyClick(picker.Edit1->Widget(), Qt::Key_Return);
                break;
            case Leave::TabAndSpace:
                QTest::keyClick(picker.Edit1->Widget(), Qt::Key_Tab);
                EXPECT_TRUE(picker.Button1->Focused());
                QTest::keyClick(picker.Button1->Widget(), Qt::Key_Space);
                break;
            case Leave::ClickOk:
                ClickAt(*picker.Button1, 5, 5);
                break;
        }
    };
}

// A keyboard key of the key-function picker's first tab.
std::function<void(TForm&)> Key(int usage) {
    return [=](TForm& form) {
        auto& picker = dynamic_cast<TFuncSel&>(form);
        EXPECT_EQ(picker.Mode, 1);  // no "Disable Key" in the trigger lists
        for (int i = 0; i < picker.TabSheet1->ControlCount(); ++i) {
            auto* button = dynamic_cast<TButton*>(picker.TabSheet1->Controls(i));
            if (button != nullptr && button->Name().empty() && button->Tag() == usage) {
                ClickAt(*button, 5, 5);
                return;
            }
        }
        ADD_FAILURE() << "no key " << usage;
    };
}

// A choice in each picker, on a layer that is not the first: it writes its
// field of that layer only, keeps the enable bit, and goes up with the layer.
// The numbers at the ends of their ranges, the times on both sides of theirs.
TEST_F(TriggerListPickers, AChoiceWritesItsFieldKeepsTheEnableBitAndIsUploaded) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    Choose(form.ComboBox2, kEditedTriggerLayer);
    // Odd bytes hold bit 0 set: the repeat and hold records are switched on.
    const TriggerLayerBytes pattern = TriggerPattern(9);
    const auto at = [&](int list, int row, std::size_t byte) {
        return pattern[trigger::Record(static_cast<trigger::List>(list), row - 1) + byte];
    };
    const auto timeOf = [&](int row) { return at(3, row, 2) | at(3, row, 3) << 8; };
    struct Case {
        int list, row, column;
        std::size_t byte;                 // within the record
        std::vector<std::uint8_t> after;  // the field's bytes from `byte` on
        const char* text;                 // null: the function's description
        std::function<void(TForm&)> answer;
    };
    const Case cases[] = {
        {trigger::Combos,
         48,
         3,
         0,
         {std::uint8_t(4 << 1 | (at(1, 48, 0) & 1))},
         "4",
         Number(4, 1, 1, 4, 4)},
        {trigger::Combos,
         6,
         3,
         0,
         {std::uint8_t(1 << 1 | (at(1, 6, 0) & 1))},
         "1",
         Number(4, 1, 1, 4, 1)},
        {trigger::Repeats, 6, 3, 1, {0xFF}, "127", Number(13, 10, 0, 127, 127)},
        {trigger::Holds, 6, 3, 1, {0x01}, "0", Number(13, 10, 0, 127, 0)},
        {trigger::TwoInOnes,
         6,
         3,
         2,
         {0xE8, 0x03},
         "1000ms",
         Time(timeOf(6), "1000", Leave::Enter)},
        {trigger::TwoInOnes,
         7,
         3,
         2,
         {0x0A, 0x00},
         "10ms",
         Time(timeOf(7), "10", Leave::TabAndSpace)},
        {trigger::TwoInOnes, 64, 3, 2, {250, 0}, "250ms", Time(timeOf(64), "250", Leave::ClickOk)},
        // One past either end is refused and the picker closed: nothing changes.
        {trigger::TwoInOnes,
         8,
         3,
         2,
         {at(3, 8, 2), at(3, 8, 3)},
         nullptr,
         Time(timeOf(8), "1001", Leave::Enter)},
        {trigger::TwoInOnes,
         9,
         3,
         2,
         {at(3, 9, 2), at(3, 9, 3)},
         nullptr,
         Time(timeOf(9), "9", Leave::ClickOk)},
        {trigger::FnKeys, 6, 4, 6, {KF_KEY, 0x04, 0, 0}, nullptr, Key(0x04)},
        {trigger::Combos, 6, 9, 10, {KF_KEY, 0x05, 0, 0}, nullptr, Key(0x05)},
        {trigger::Repeats, 6, 4, 2, {KF_KEY, 0x06, 0, 0}, nullptr, Key(0x06)},
        {trigger::TwoInOnes, 6, 5, 8, {KF_KEY, 0x07, 0, 0}, nullptr, Key(0x07)},
        {trigger::Holds, 6, 4, 2, {KF_KEY, 0x08, 0, 0}, nullptr, Key(0x08)},
    };
    for (const Case& c : cases) {
        form.TriggerLayer = EveryTriggerLayer(pattern);
        form.RefreshTriggerLists(kEditedTriggerLayer);
        MyListView& grid = *form.TriggerListView(c.list);
        const std::string before = grid.CellText(c.column, c.row);
        modal_.AnswerForm(c.answer);
        ClickCell(grid, c.column, c.row);
        TriggerLayerBytes expected = pattern;
        const std::size_t record = trigger::Record(static_cast<trigger::List>(c.list), c.row - 1);
        std::copy(c.after.begin(), c.after.end(), expected.begin() + record + c.byte);
        EXPECT_EQ(form.TriggerLayer, EveryTriggerLayer(expected)) << c.list << " " << c.row;
        const bool isTime =
            trigger::kListDesigns[c.list].column[c.column].kind == trigger::Column::Time;
        EXPECT_EQ(grid.CellText(c.column, c.row),
                  c.text != nullptr ? c.text
                  : isTime          ? before
                                    : Description(form, &expected[record + c.byte]));
        EXPECT_EQ(CellFill(grid, c.column, c.row), trigger::kSelectedFill);
    }

    // The last choice reaches the keyboard with the rest of its layer, and
    // only there.
    auto expected = SimAreas().trigLayers;
    expected[kEditedTriggerLayer] = form.TriggerLayer[kEditedTriggerLayer];
    Press(form.Button7);
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().trigLayers == expected; }));
    EXPECT_EQ(expected[kEditedTriggerLayer][trigger::Record(trigger::Holds, 5) + 2], KF_KEY);
}

TEST_F(TriggerListPickers, APickerClosedWithoutAChoiceChangesNothing) {
    TMainForm& form = Start();
    form.TriggerLayer[0] = TriggerPattern();
    form.RefreshTriggerLists(0);
    struct Cell {
        int list, column;
    };
    for (const Cell& c :
         {Cell{trigger::Combos, 3}, Cell{trigger::Repeats, 3}, Cell{trigger::Holds, 3},
          Cell{trigger::TwoInOnes, 3}, Cell{trigger::FnKeys, 4}, Cell{trigger::Combos, 9}}) {
        MyListView& grid = *form.TriggerListView(c.list);
        const std::string text = grid.CellText(c.column, 7);
        ClickCell(grid, c.column, 7);  // every dialog is cancelled
        EXPECT_EQ(form.TriggerLayer[0], TriggerPattern()) << c.list << " " << c.column;
        EXPECT_EQ(grid.CellText(c.column, 7), text);
    }
    EXPECT_EQ(modal_.Log().size(), 6u);
}

// The pixels inside a cell's frame.
std::vector<TColor> CellPixels(MyListView& grid, int column, int row) {
    const TPoint at = CellOrigin(grid, column, row);
    std::vector<TColor> pixels;
    for (int y = at.Y; y < at.Y + grid.RowHeight(row) - 2; ++y) {
        for (int x = at.X; x < at.X + grid.ColWidth(column) - 2; ++x) {
            pixels.push_back(grid.GridImage()->Canvas()->Pixel(x, y));
        }
    }
    return pixels;
}

// A cell shows what it holds however the user leaves it: for another cell
// or a header of its grid (it turns back to the normal colours), for another
// list, another tab, or with the mouse (it stays selected).
TEST_F(TriggerListPickers, ACellKeepsWhatItShowsWhenLeft) {
    TMainForm& form = Start();
    form.Show();
    ClickTab(form.PageControl1, form.TabSheet2);
    form.TriggerLayer = EveryTriggerLayer(TriggerPattern());
    Choose(form.ComboBox2, kEditedTriggerLayer);
    ClickTab(form.PageControl2, form.TabSheet6);
    MyListView& grid = *form.TwoInOneKeyListView;
    // A key cell and a time cell: a left click on the key cell selects it
    // without writing; the time cell is selected by a picker closed unused.
    struct Cell {
        int column, row;
    };
    for (const Cell& cell : {Cell{2, 5}, Cell{3, 12}}) {
        const std::string text = grid.CellText(cell.column, cell.row);
        const std::vector<TColor> normal = CellPixels(grid, cell.column, cell.row);
        ClickCell(grid, cell.column, cell.row);
        const std::vector<TColor> selected = CellPixels(grid, cell.column, cell.row);
        ASSERT_NE(text, "");
        ASSERT_TRUE(selected != normal);
        struct Way {
            const char* name;
            std::function<void()> leave;
            bool deselects;
        };
        const Way ways[] = {
            {"another cell", [&] { ClickCell(grid, 2, 9); }, true},
            {"a header", [&] { ClickCell(grid, 0, cell.row); }, true},
            {"another list and back",
             [&] {
                 ClickTab(form.PageControl2, form.TabSheet4);
                 ClickTab(form.PageControl2, form.TabSheet6);
             },
             false},
            {"another tab and back",
             [&] {
                 ClickTab(form.PageControl1, form.TabSheet1);
                 ClickTab(form.PageControl1, form.TabSheet2);
             },
             false},
            {"the mouse",
             [&] {
                 QEvent leave(QEvent::Leave);
                 QApplication::sendEvent(grid.GridImage()->Widget(), &leave);
             },
             false},
        };
        for (const Way& way : ways) {
            ClickCell(grid, cell.column, cell.row);
            way.leave();
            EXPECT_EQ(grid.CellText(cell.column, cell.row), text) << way.name;
            EXPECT_TRUE(CellPixels(grid, cell.column, cell.row) ==
                        (way.deselects ? normal : selected))
                << way.name << " " << cell.column;
        }
    }
    EXPECT_EQ(form.TriggerLayer, EveryTriggerLayer(TriggerPattern()));
}

// Each list's tab, clicked, takes the key picture's clicks to that list, into
// its marked key cell of the edited layer.
TEST_F(TriggerListPickers, EachListsTabTakesTheKeyPictureToThatList) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    form.Show();
    ClickTab(form.PageControl1, form.TabSheet2);
    Choose(form.ComboBox2, kEditedTriggerLayer);
    TTabSheet* const sheets[] = {form.TabSheet3, form.TabSheet4, form.TabSheet5, form.TabSheet6,
                                 form.TabSheet7};
    // The key byte of each list's record 1: at 14, 112 + 14 + 1, 784 + 6,
    // 1168 + 16 and 2192 + 10.
    const std::size_t keyByte[] = {14, 127, 790, 1184, 2202};
    for (int list = 0; list < trigger::ListCount; ++list) {
        ClickTab(form.PageControl2, sheets[list]);
        ClickCell(*form.TriggerListView(list), 2, 2);
    }
    ASSERT_GE(form.TriggerKeyImages.size(), 5u);
    TriggerLayerBytes expected = form.TriggerLayer[kEditedTriggerLayer];
    for (int list : {2, 0, 4, 1, 3}) {
        ClickTab(form.PageControl2, sheets[list]);
        TImage* key = form.TriggerKeyImages[form.TriggerKeyImages.size() - 1 -
                                            static_cast<std::size_t>(list)];
        ClickAt(*key, 3, 3);
        expected[keyByte[list]] = static_cast<std::uint8_t>(key->Tag());
        EXPECT_EQ(form.TriggerLayer[kEditedTriggerLayer], expected) << list;
    }
}

TEST_F(TriggerListPickers, LeavingAGridGivesTheKeyPictureTheFocus) {
    TMainForm& form = Start();
    form.PageControl1->SetActivePage(form.TabSheet2);
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(form.FnKeyListView->GridImage()->Widget(), &enter);
    EXPECT_TRUE(form.FnKeyListView->ScrollBox()->Focused());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.FnKeyListView->GridImage()->Widget(), &leave);
    EXPECT_TRUE(form.Panel10->Focused());
}

}  // namespace

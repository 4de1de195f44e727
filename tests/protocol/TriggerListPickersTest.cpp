// The trigger lists' cells that open a picker: what a choice writes, shows
// and uploads to the simulated keyboard, that a picker closed without one
// changes nothing, and where the keyboard focus goes when the mouse leaves a
// grid. (These show dialogs, which Qt paints in threads of its own: they
// stay out of the thread-sanitized window tests.)
#include <QApplication>
#include <QEnterEvent>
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

// A time typed and taken with OK, in the picker opened on the cell's time.
std::function<void(TForm&)> Time(int stored, const char* text) {
    return [=](TForm& form) {
        auto& picker = dynamic_cast<TTSel&>(form);
        EXPECT_EQ(picker.Min, 10);
        EXPECT_EQ(picker.Max, 1000);
        EXPECT_EQ(picker.Edit1->Text(), std::to_string(stored));
        picker.Edit1->SetText(text);
        picker.Button1->Click();
    };
}

// A keyboard key of the key-function picker's first tab.
std::function<void(TForm&)> Key(int usage) {
    return [=](TForm& form) {
        auto& picker = dynamic_cast<TFuncSel&>(form);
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

TEST_F(TriggerListPickers, AChoiceWritesItsFieldKeepsTheEnableBitAndIsUploaded) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    const TriggerLayerBytes pattern = TriggerPattern();
    const auto at = [&](int list, int row, std::size_t byte) {
        return pattern[trigger::Record(static_cast<trigger::List>(list), row - 1) + byte];
    };
    struct Case {
        int list, row, column;
        std::size_t byte;                 // within the record
        std::vector<std::uint8_t> after;  // the field's bytes from `byte` on
        const char* text;                 // null: the function's description
        std::function<void(TForm&)> answer;
    };
    const Case cases[] = {
        {trigger::Combos,
         6,
         3,
         0,
         {std::uint8_t(3 << 1 | (at(1, 6, 0) & 1))},
         "3",
         Number(4, 1, 1, 4, 3)},
        {trigger::Repeats,
         6,
         3,
         1,
         {std::uint8_t(117 << 1 | (at(2, 6, 1) & 1))},
         "117",
         Number(13, 10, 0, 127, 117)},
        {trigger::Holds, 6, 3, 1, {std::uint8_t(at(4, 6, 1) & 1)}, "0", Number(13, 10, 0, 127, 0)},
        {trigger::TwoInOnes,
         6,
         3,
         2,
         {250, 0},
         "250ms",
         Time(at(3, 6, 2) | at(3, 6, 3) << 8, "250")},
        {trigger::FnKeys, 6, 4, 6, {KF_KEY, 0x04, 0, 0}, nullptr, Key(0x04)},
        {trigger::Combos, 6, 9, 10, {KF_KEY, 0x05, 0, 0}, nullptr, Key(0x05)},
        {trigger::Repeats, 6, 4, 2, {KF_KEY, 0x06, 0, 0}, nullptr, Key(0x06)},
        {trigger::TwoInOnes, 6, 5, 8, {KF_KEY, 0x07, 0, 0}, nullptr, Key(0x07)},
        {trigger::Holds, 6, 4, 2, {KF_KEY, 0x08, 0, 0}, nullptr, Key(0x08)},
    };
    for (const Case& c : cases) {
        form.TriggerLayer[0] = pattern;
        form.RefreshTriggerLists(0);
        MyListView& grid = *form.TriggerListView(c.list);
        modal_.AnswerForm(c.answer);
        ClickCell(grid, c.column, c.row);
        TriggerLayerBytes expected = pattern;
        const std::size_t record = trigger::Record(static_cast<trigger::List>(c.list), c.row - 1);
        std::copy(c.after.begin(), c.after.end(), expected.begin() + record + c.byte);
        EXPECT_EQ(form.TriggerLayer[0], expected) << c.list << " " << c.column;
        EXPECT_EQ(grid.CellText(c.column, c.row),
                  c.text != nullptr ? c.text : Description(form, &expected[record + c.byte]));
        EXPECT_EQ(CellFill(grid, c.column, c.row), trigger::kSelectedFill);
    }

    // The last choice reaches the keyboard with the rest of the layer.
    Press(form.Button7);
    ASSERT_TRUE(PumpUntil([&] {
        const auto layer =
            sim_->WithModel([](kbdsim::KeyboardModel& m) { return m.Areas().trigLayers[0]; });
        return std::equal(layer.begin(), layer.end(), form.TriggerLayer[0].begin());
    }));
    EXPECT_EQ(form.TriggerLayer[0][trigger::Record(trigger::Holds, 5) + 2], KF_KEY);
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

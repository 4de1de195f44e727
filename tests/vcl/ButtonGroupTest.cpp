// Button groups, default buttons, the cursor position and names of controls
// on a dialog owned by another form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <memory>
#include <vector>

#include "FormFixture.h"
#include "Screen.h"
#include "vcl/ButtonGroup.h"
#include "vcl/Edit.h"
#include "vcl/Forms.h"
#include "vcl/Mouse.h"
#include "vcl/ScriptedModal.h"
#include "vcl/StdCtrls.h"

namespace {

using Groups = FormFixture;

// The centre of item `index`, where a user clicks it.
void ClickItem(TButtonGroup& group, int index) {
    // ItemRect gives the item's box in the group's own coordinates, the same space ClickAt takes,
    // so the midpoint lands inside it. For item 4 of the first test, Left 101, Top 21 and 100 by
    // 20 give a click at (151, 31).
    const TRect r = group.ItemRect(index);
    ClickAt(group, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

}  // namespace

TEST_F(Groups, ButtonGroupFillsRowsAndReportsTheClickedItem) {
    auto* group = new TButtonGroup(form_.get());
    // The inner width of 300 holds exactly three 100-pixel buttons, so seven items fill rows of 3,
    // 3 and 1.
    group->SetBounds(10, 10, 302, 100);  // a 1-pixel frame around 300 pixels
    group->SetButtonSize(100, 20);
    for (int i = 0; i < 7; ++i) {
        // The image index is 40 plus the position, so item 4 carries 44, as checked below.
        group->AddItem("Item " + std::to_string(i), 40 + i);
    }
    std::vector<int> clicked;
    group->OnButtonClicked = [&](TObject* sender, int index) {
        EXPECT_EQ(sender, group);
        clicked.push_back(index);
    };
    form_->Show();
    // Three to a row, row by row from the top left.
    const TRect fifth = group->ItemRect(4);
    // Item 4 sits in row 4 / 3 = 1 and column 4 % 3 = 1, so its edges are one button past the
    // 1-pixel frame each way.
    EXPECT_EQ(fifth.Left, 1 + 100);
    EXPECT_EQ(fifth.Top, 1 + 20);
    EXPECT_EQ(fifth.Width(), 100);
    EXPECT_EQ(fifth.Height(), 20);
    ClickItem(*group, 4);
    ClickItem(*group, 0);
    // The three rows run from y 1 to 61, so y 90 lies below every item and the handler must not
    // run.
    ClickAt(*group, 250, 90);  // below the last row: no item
    EXPECT_EQ(clicked, (std::vector<int>{4, 0}));
    EXPECT_EQ(group->Items(4).ImageIndex, 44);
    // An index equal to the item count throws from Items but gives an empty rectangle from
    // ItemRect.
    EXPECT_THROW(group->Items(7), std::out_of_range);
    EXPECT_EQ(group->ItemRect(7).Width(), 0);
}

TEST_F(Groups, ButtonGroupScrollsItemsThatDoNotFit) {
    auto* group = new TButtonGroup(form_.get());
    // The inner area is 200 by 60. Twenty items two to a row would need 10 rows, or 200 pixels, so
    // the group scrolls.
    group->SetBounds(0, 0, 202, 62);
    group->SetButtonSize(100, 20);
    for (int i = 0; i < 20; ++i) {
        group->AddItem(std::to_string(i));
    }
    int clicked = -1;
    group->OnButtonClicked = [&](TObject*, int index) { clicked = index; };
    form_->Show();
    // A scroll bar takes its width, so one button to a row is left.
    EXPECT_EQ(group->ItemRect(1).Top, group->ItemRect(0).Top + 20);
    group->ScrollIntoView(19);
    const TRect last = group->ItemRect(19);
    // After ScrollIntoView the last item lies wholly inside the frame, between y 1 and 61.
    EXPECT_GE(last.Top, 1);
    EXPECT_LE(last.Bottom, 61);
    ClickItem(*group, 19);
    EXPECT_EQ(clicked, 19);
    // ItemRect follows the scroll offset, so the first item's top goes negative once the view has
    // moved down.
    EXPECT_LT(group->ItemRect(0).Top, 0);  // scrolled out of sight
}

TEST_F(Groups, ButtonGroupShowsAmpersandsLiterally) {
    auto* group = new TButtonGroup(form_.get());
    group->SetBounds(0, 0, 202, 42);
    // One button fills the whole 200 by 40 inside of the 202 by 42 group.
    group->SetButtonSize(200, 40);
    group->AddItem("&&");
    form_->Show();
    QApplication::processEvents();
    // Two ampersands take more room than the one an accelerator mark would
    // leave: compare the inked width with one drawn from "&" alone.
    auto inked = [](const QImage& image) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 10; y < 30; ++y) {
                if (image.pixelColor(x, y).lightness() < 100) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    const int twice = inked(group->Widget()->grab().toImage());
    // The group is redrawn with a single ampersand. If "&&" were read as an escaped accelerator it
    // would draw one ampersand, and the two widths would match.
    group->ClearItems();
    group->AddItem("&");
    const int once = inked(group->Widget()->grab().toImage());
    // At least three inked columns must show, so the next comparison cannot pass on an empty
    // drawing.
    EXPECT_GT(once, 2);
    // The doubled text must be more than one and a half times as wide as the single one. For
    // example, with 8 columns for "&", "&&" needs more than 12.
    EXPECT_GT(twice, once + once / 2);
}

TEST_F(Groups, EnterPressesTheDefaultButtonWhileItCanBePressed) {
    auto* edit = new TEdit(form_.get());
    edit->SetBounds(10, 10, 100, 22);
    auto* ok = new TButton(form_.get());
    ok->SetBounds(120, 10, 75, 25);
    ok->SetDefault(true);
    int presses = 0;
    ok->OnClick = [&](TObject*) { ++presses; };
    std::string typed;
    edit->OnKeyPress = [&](TObject*, char& key) { typed += key; };
    form_->Show();
    // The form is made the active window before the edit takes the focus and the keys are sent to
    // it.
    QApplication::setActiveWindow(form_->Widget());
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(typed, "");  // a dialog key: the field's key filter never sees it
    // With the default button disabled, Return is no longer taken as a dialog key, so it reaches
    // the key filter as '\r'.
    ok->SetEnabled(false);
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(typed, "\r");
    ok->SetEnabled(true);
    // A hidden default button is not pressed either; the keypad Enter key on the form is tested
    // the same way as Return.
    ok->Hide();
    QTest::keyClick(form_->Widget(), Qt::Key_Enter);
    EXPECT_EQ(presses, 1);
    ok->Show();
    QTest::keyClick(form_->Widget(), Qt::Key_Enter);
    EXPECT_EQ(presses, 2);
    // With no default button left, Return presses nothing.
    ok->SetDefault(false);
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(presses, 2);
}

TEST(CursorPosition, TestsPutTheCursorWhereTheyWant) {
    // While the override is set, CursorPos returns it. Passing nullopt clears it, and CursorPos
    // then matches Qt's real cursor position.
    SetCursorPosOverride(TPoint{321, 123});
    EXPECT_EQ(CursorPos().X, 321);
    EXPECT_EQ(CursorPos().Y, 123);
    SetCursorPosOverride(std::nullopt);
    const TPoint real = CursorPos();
    const QPoint qt = QCursor::pos();
    EXPECT_EQ(real.X, qt.x());
    EXPECT_EQ(real.Y, qt.y());
}

TEST(ComponentNames, ADialogsControlsNeverTouchTheNamesOfItsOwner) {
    // The main form owns the status label and the dialog, and the dialog owns its own label, so
    // both names live under different owners.
    TForm main(nullptr);
    auto* status = new TLabel(&main);
    status->SetName("Label26");
    auto* dialog = new TForm(&main);
    auto* label = new TLabel(dialog);
    label->SetName("Label26");
    EXPECT_EQ(main.FindComponent("Label26"), status);
    EXPECT_EQ(dialog->FindComponent("Label26"), label);
    // Deleting the dialog takes its label's name with it, but only from the dialog's table.
    delete dialog;
    EXPECT_EQ(main.FindComponent("Label26"), status);
}

TEST(ComponentNames, ASecondComponentOfANameNeitherShadowsNorRemovesTheFirst) {
    TForm form(nullptr);
    auto* first = new TButton(&form);
    first->SetName("Button38");
    auto* second = new TButton(&form);
    // Names compare without regard to case, so "button38" matches "Button38", yet lookup still
    // returns the first holder.
    second->SetName("button38");
    EXPECT_EQ(form.FindComponent("Button38"), first);
    // Deleting the second holder leaves the first one's entry in place.
    delete second;
    EXPECT_EQ(form.FindComponent("Button38"), first);
    auto* third = new TButton(&form);
    third->SetName("Button38");
    third->SetName("Button39");  // renaming gives up only its own entry
    EXPECT_EQ(form.FindComponent("Button38"), first);
    EXPECT_EQ(form.FindComponent("Button39"), third);
    // By now the second is deleted and the third renamed away, so once the first goes no component
    // answers to the name.
    delete first;
    EXPECT_EQ(form.FindComponent("Button38"), nullptr);
}

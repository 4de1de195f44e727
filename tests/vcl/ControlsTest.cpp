// Controls: which changes run handlers, names, alignment and lifetime.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "FormFixture.h"
#include "PumpUntil.h"
#include "Screen.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/ScriptedModal.h"
#include "vcl/StdCtrls.h"
#include "win/Messages.h"

namespace {

using Controls = FormFixture;

}  // namespace

TEST_F(Controls, CheckBoxRunsItsClickHandlerWhenItsStateChangesInCode) {
    auto* box = new TCheckBox(form_.get());
    int clicks = 0;
    box->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        ++clicks;
    };
    // Setting the state in code runs OnClick only when the state actually changes.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetChecked(true);  // no change, no handler
    EXPECT_EQ(clicks, 1);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box->Checked());
    box->SetBounds(0, 0, 100, 20);
    form_->Show();
    // The point lies near the left end of the 100 by 20 box. A user's click both toggles the state
    // and runs the handler once.
    ClickAt(*box, 8, 10);  // a user's click runs it once as well
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(box->Checked());
}

TEST_F(Controls, RadioButtonRunsItsClickHandlerWhenItBecomesChecked) {
    auto* first = new TRadioButton(form_.get());
    auto* second = new TRadioButton(form_.get());
    int firstClicks = 0;
    int secondClicks = 0;
    first->OnClick = [&](TObject*) { ++firstClicks; };
    second->OnClick = [&](TObject*) { ++secondClicks; };
    first->SetChecked(true);
    // Checking the second button clears the first. The first loses its check without its handler
    // running, so each count stays at 1.
    second->SetChecked(true);  // unchecks the first of the group without its handler
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_FALSE(first->Checked());
    second->SetChecked(false);
    EXPECT_FALSE(second->Checked());
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(Controls, RadioButtonsOfAPanelInsideAGroupBoxFormAGroupOfTheirOwn) {
    auto* box = new TGroupBox(form_.get());
    box->SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(box);
    panel->SetBounds(10, 20, 200, 60);
    auto* inner1 = new TRadioButton(panel);
    auto* inner2 = new TRadioButton(panel);
    auto* outer1 = new TRadioButton(box);
    auto* outer2 = new TRadioButton(box);
    inner1->SetBounds(4, 4, 100, 20);
    outer2->SetBounds(10, 100, 100, 20);
    form_->Show();
    inner1->SetChecked(true);
    // The outer buttons belong to the group box and the inner ones to the panel, so checking
    // outer1 leaves inner1 checked.
    outer1->SetChecked(true);
    EXPECT_TRUE(inner1->Checked());
    ClickAt(*outer2, 8, 10);
    EXPECT_TRUE(outer2->Checked());
    EXPECT_FALSE(outer1->Checked());
    EXPECT_TRUE(inner1->Checked());
    ClickAt(*outer2, 8, 10);  // a second click keeps it checked
    EXPECT_TRUE(outer2->Checked());
    inner2->SetChecked(true);
    EXPECT_FALSE(inner1->Checked());
    EXPECT_TRUE(outer2->Checked());
    // Unchecking in code leaves the panel's group with no button checked, and the handler does not
    // run.
    inner2->SetChecked(false);  // in code a group may be left with none
    EXPECT_FALSE(inner2->Checked());
}

TEST_F(Controls, TrackBarRunsItsChangeHandlerOnEveryPositionChange) {
    auto* bar = new TTrackBar(form_.get());
    std::vector<int> seen;
    // The handler reads Position, so seen records the position after each change. SetMin(1) lifts
    // the position to 1, the repeated 15 is skipped, 99 is clamped to 64, and the smaller maximum
    // pulls it down to 20.
    bar->OnChange = [&](TObject*) { seen.push_back(bar->Position()); };
    bar->SetMin(1);
    bar->SetMax(64);
    bar->SetPosition(15);
    bar->SetPosition(15);
    bar->SetPosition(99);  // kept within the range
    bar->SetMax(20);       // the position follows the smaller range
    EXPECT_EQ(seen, (std::vector<int>{1, 15, 64, 20}));
}

TEST_F(Controls, ComboBoxReportsOnlyTheUsersChoice) {
    auto* combo = new TComboBox(form_.get());
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->Items().Add("English");
    combo->Items().Add("简体中文");
    EXPECT_EQ(combo->ItemIndex(), -1);  // adding selects nothing
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "简体中文");
    combo->SetItemIndex(5);  // outside the list: nothing selected
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    // IndexOf ignores case, so "ENGLISH" finds "English".
    EXPECT_EQ(combo->Items().IndexOf("ENGLISH"), 0);
    EXPECT_EQ(changes, 0);
    // Emitting activated stands for a user's pick. Only this path runs a handler; SetItemIndex
    // does not.
    emit static_cast<QComboBox*>(combo->Widget())->activated(0);  // what a user's pick sends
    EXPECT_EQ(changes, 1);
    int selects = 0;
    // Once OnSelect is set, a pick runs it instead of OnChange, so changes stays at 1.
    combo->OnSelect = [&](TObject*) { ++selects; };  // OnSelect takes the place of OnChange
    emit static_cast<QComboBox*>(combo->Widget())->activated(1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(Controls, PageControlReportsOnlyTheUsersChangeOfTab) {
    auto* pages = new TPageControl(form_.get());
    pages->SetAlign(alClient);
    auto* a = new TTabSheet(pages);
    auto* b = new TTabSheet(pages);
    a->SetCaption("A");
    b->SetCaption("B");
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // Changing the page in code does not run OnChange.
    pages->SetActivePage(b);
    EXPECT_EQ(pages->ActivePage(), b);
    EXPECT_EQ(changes, 0);
    form_->Show();
    ProcessMessages();
    // The test expects the alClient page control to fill the form's client area of 400 by 300.
    EXPECT_EQ(pages->Width(), 400);  // aligned to the client area
    EXPECT_EQ(pages->Height(), 300);
    QTabBar* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
    const QPoint tab = bar->tabRect(0).center();
    // The press is sent straight to the tab bar and handled before sendEvent returns, so the check
    // that follows sees the new page.
    QMouseEvent press(QEvent::MouseButtonPress, tab, bar->mapToGlobal(tab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    EXPECT_EQ(pages->ActivePage(), a);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a->PageIndex(), 0);
    EXPECT_EQ(b->PageControl(), pages);
}

// A window cut to a small screen keeps its pages' controls within reach:
// the page scrolls. With room enough it shows the whole page, unscrolled.
TEST_F(Controls, APageScrollsWhatAWindowCutToTheScreenCannotShow) {
    // On an 800 by 400 screen, the 640-pixel client height cannot fit, and the form's height is
    // cut to 400. That hides the button at y 560 to 584.
    SetScreenSize(800, 400);
    auto* pages = new TPageControl(form_.get());
    pages->SetAlign(alClient);
    auto* sheet = new TTabSheet(pages);
    auto* lowest = new TButton(sheet);
    lowest->SetBounds(8, 560, 80, 24);
    int clicks = 0;
    lowest->OnClick = [&](TObject*) { ++clicks; };
    form_->SetClientSize(400, 640);
    form_->Show();
    ProcessMessages();
    EXPECT_EQ(form_->Height(), 400);
    EXPECT_FALSE(CanBeClicked(*lowest));
    // Each wheel step of -120 scrolls the page down one notch. Scrolling stops as soon as the
    // button can be clicked, and gives up after 20 steps.
    for (int notch = 0; notch < 20 && !CanBeClicked(*lowest); ++notch) {
        WheelAt(*sheet, 10, 10, -120);
    }
    ASSERT_TRUE(CanBeClicked(*lowest));
    ClickAt(*lowest, 10, 10);
    EXPECT_EQ(clicks, 1);
    // The page is at least as tall as the button's bottom edge, 560 + 24.
    EXPECT_GE(sheet->Height(), 584);

    // On a 1920 by 1080 screen, the full 640-pixel client height fits again.
    SetScreenSize(1920, 1080);
    form_->SetClientSize(400, 640);
    ProcessMessages();
    EXPECT_EQ(form_->ClientHeight(), 640);
    // The page fills its frame's view, at its top: no scroll bar, no scroll.
    const QWidget* view = sheet->Widget()->parentWidget();
    EXPECT_EQ(sheet->Widget()->geometry(), view->rect());
    EXPECT_GT(view->height(), 600);
    EXPECT_TRUE(CanBeClicked(*lowest));
    SetScreenSize(0, 0);
}

TEST_F(Controls, NamesFindControlsUntilTheyAreGone) {
    auto* group = new TGroupBox(form_.get());
    group->SetName("GroupBox1");
    auto* label = new TLabel(group);
    label->SetName("Label1");
    // Lookup ignores case, and the form finds the label even though the label sits in the group
    // box.
    EXPECT_EQ(form_->FindComponent("groupbox1"), group);
    EXPECT_EQ(form_->FindComponent("Label1"), label);  // the form owns what is inside its controls
    // Deleting the group box deletes the label it holds, and both names leave the form's table.
    delete group;                                      // takes the label with it
    EXPECT_EQ(form_->FindComponent("GroupBox1"), nullptr);
    EXPECT_EQ(form_->FindComponent("Label1"), nullptr);
    EXPECT_EQ(form_->ControlCount(), 0);
}

TEST_F(Controls, AControlDeletedByItsOwnClickHandlerIsLeftAlone) {
    auto* image = new TImage(form_.get());
    image->SetBounds(0, 0, 20, 20);
    int clicks = 0;
    // The mouse-down coordinates are relative to the image, matching the point ClickAt was given.
    image->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, mbLeft);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
    };
    image->OnClick = [&](TObject*) { ++clicks; };
    form_->Show();
    ClickAt(*image, 5, 6);
    EXPECT_EQ(clicks, 1);
    // The handler deletes its own sender. The click must still count once, and the form is left
    // with no controls.
    image->OnClick = [&](TObject* sender) {
        ++clicks;
        delete static_cast<TImage*>(sender);
    };
    ClickAt(*image, 5, 6);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form_->ControlCount(), 0);
}

TEST_F(Controls, DesignBoundsScaleWithTheFormsPixelsPerInch) {
    // At 120 pixels per inch the design bounds scale by 120 / 96 = 1.25. So 848 gives 1060, 14
    // gives 17.5 rounded to 18, 75 gives 93.75 rounded to 94, and 25 gives 31.25 rounded to 31.
    SetScreenPixelsPerInch(120, 120);
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetDesignBounds(848, 14, 75, 25);
    EXPECT_EQ(form.PixelsPerInch(), 120);
    EXPECT_EQ(button->Left(), 1060);
    EXPECT_EQ(button->Top(), 18);  // 17.5 rounds up, as the framework rounds
    EXPECT_EQ(button->Width(), 94);
    EXPECT_EQ(button->Height(), 31);
}

TEST_F(Controls, RightJustifiedLabelKeepsItsRightEdgeAsItsTextChanges) {
    auto* label = new TLabel(form_.get());
    label->SetBounds(100, 10, 80, 16);
    label->SetAlignment(taRightJustify);
    // The right edge stays at 100 + 80 = 180 whatever the caption. A longer caption widens the
    // label leftwards past its first 80 pixels.
    for (const char* text : {"Active layer:", "x", "A much longer caption than before:"}) {
        label->SetCaption(text);
        EXPECT_EQ(label->Left() + label->Width(), 180) << text;
    }
    EXPECT_GT(label->Width(), 80);
    // Left-justified, the left edge stays instead.
    auto* plain = new TLabel(form_.get());
    plain->SetBounds(100, 40, 80, 16);
    plain->SetCaption("A much longer caption than before:");
    EXPECT_EQ(plain->Left(), 100);
}

TEST_F(Controls, TimerTicksWhileEnabled) {
    auto* timer = new TTimer(form_.get());
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) {
        // Disabling on the third tick must stop the timer, so the extra ProcessMessages below adds
        // no fourth tick.
        if (++ticks == 3) {
            timer->SetEnabled(false);
        }
    };
    while (ticks < 3) {
        WaitAndProcessMessages();
    }
    EXPECT_FALSE(timer->Enabled());
    ProcessMessages();
    EXPECT_EQ(ticks, 3);
}

// Setting Enabled or Interval to the value it has leaves a running timer's
// interval alone: set again every 20 ms, a 200 ms timer still ticks. A new
// interval, or off and on, starts it afresh.
TEST_F(Controls, TimerSetToTheValuesItHasGoesOnTicking) {
    using namespace std::chrono_literals;
    auto* timer = new TTimer(form_.get());
    timer->SetInterval(200);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    struct Case {
        const char* name;
        std::function<void()> set;
        bool ticks;
    };
    // Each case is called every 20 ms for 700 ms. With the 200 ms interval left running, ticks
    // fall at about 200, 400 and 600 ms. A call that restarts the timer every 20 ms never lets it
    // reach 200, so the count stays 0. The "another interval" case swaps between 200 and 201, so
    // each call is a real change.
    const Case cases[] = {
        {"Enabled", [&] { timer->SetEnabled(true); }, true},
        {"Interval", [&] { timer->SetInterval(200); }, true},
        {"another interval", [&] { timer->SetInterval(timer->Interval() == 200 ? 201 : 200); },
         false},
        {"off and on", [&] { timer->SetEnabled(false), timer->SetEnabled(true); }, false},
    };
    for (const Case& c : cases) {
        ticks = 0;
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 700ms) {
            c.set();
            PumpFor(20ms);
        }
        if (c.ticks) {
            EXPECT_GE(ticks, 2) << c.name;  // three in 700 ms
        } else {
            EXPECT_EQ(ticks, 0) << c.name;
        }
    }
}

TEST_F(Controls, ADeferredTimerOnlyCountsItsTicks) {
    auto* timer = new TTimer(form_.get());
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    // A deferred timer counts the ticks that fall due but does not run OnTimer, and it stays
    // enabled.
    timer->SetDeferred(true);
    timer->SetInterval(1);
    EXPECT_TRUE(timer->Enabled());
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(10)) {
        ProcessMessages();
    }
    EXPECT_EQ(ticks, 0);
    // With a 1 ms interval, 10 ms of message processing must leave at least 10 ticks due.
    EXPECT_GE(timer->TakeDueTicks(), 10u);
    timer->SetEnabled(false);
    // This takes whatever fell due before the timer was disabled. The next call then shows that a
    // disabled timer gathers none.
    timer->TakeDueTicks();
    ProcessMessages();
    EXPECT_EQ(timer->TakeDueTicks(), 0u);

    // Back to a timer that ticks by itself.
    timer->SetDeferred(false);
    timer->SetEnabled(true);
    while (ticks < 2) {
        WaitAndProcessMessages();
    }
    timer->SetEnabled(false);
}

TEST_F(Controls, ProgressBarKeepsItsPositionInRange) {
    auto* bar = new TProgressBar(form_.get());
    bar->SetMax(10);
    // The position is held between 0 and Max. So 12 becomes 10, lowering Max to 4 pulls it down to
    // 4, and -3 rises to 0.
    bar->SetPosition(12);
    EXPECT_EQ(bar->Position(), 10);
    bar->SetMax(4);
    EXPECT_EQ(bar->Position(), 4);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(Controls, MenuItemClickRunsItsHandlerOnlyWhileEnabled) {
    auto* menu = new TPopupMenu(form_.get());
    TMenuItem* item = menu->Add("Start");
    int clicks = 0;
    item->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, item);
        ++clicks;
    };
    // Click runs the handler only while the item is enabled, so the second call adds nothing.
    item->Click();
    item->SetEnabled(false);
    item->Click();
    EXPECT_EQ(clicks, 1);
}

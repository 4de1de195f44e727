// The number picker and the time picker: where they open, what they offer,
// what they write, and that closing them without a choice writes nothing.
#include <QTest>
#include <string>
#include <vector>

#include "KeyvaneFixture.h"
#include "NumSelect.h"
#include "TimeSelect.h"
#include "vcl/Mouse.h"

namespace {

// The cursor is pinned at (300, 200) before Start, so a picker that opens at the mouse lands at a
// known place; TearDown removes the pin.
class SmallPickers : public KeyvaneFixture {
protected:
    void SetUp() override {
        KeyvaneFixture::SetUp();
        SetCursorPosOverride(TPoint{300, 200});
        Start();
    }
    void TearDown() override {
        SetCursorPosOverride(std::nullopt);
        KeyvaneFixture::TearDown();
    }

    // Collects the form's direct TButton children in control order; the tests rely on button i
    // carrying the number First + i.
    static std::vector<TButton*> Buttons(TForm& form) {
        std::vector<TButton*> buttons;
        for (int i = 0; i < form.ControlCount(); ++i) {
            if (auto* button = dynamic_cast<TButton*>(form.Controls(i))) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
};

}  // namespace

// The window's width is 22 + 32 × columns + 26 and its height is 22 + 32 × rows + 48; e.g. 13 × 10
// gives 464 × 390. At 144 dpi and scale 1.5 the window grows from 176 × 102 to 264 × 153, while
// the buttons keep their 32-pixel steps.
TEST_F(SmallPickers, NumberPickerOffersTheRangeRowByRowAtTheMouse) {
    struct GridCase {
        int Cols, Rows, First, Last, Ppi;
        float Scale;
        int Width, Height;  // the window's
        int Buttons;
        int LastLeft, LastTop;  // the last button's
    };
    const GridCase cases[] = {
        // ten rows of 13: nine full, the tenth 117 to 127
        {13, 10, 0, 127, 96, 1.0f, 464, 390, 128, 22 + 32 * 10, 22 + 32 * 9},
        {4, 1, 1, 4, 144, 1.5f, 264, 153, 4, 118, 22},
        {8, 4, 0, 31, 96, 1.0f, 304, 198, 32, 22 + 32 * 7, 22 + 32 * 3},
        // the grid ends the range, and a last number below the first offers none
        {4, 1, 0, 127, 96, 1.0f, 176, 102, 4, 118, 22},
        {4, 1, 5, 2, 96, 1.0f, 176, 102, 0, 0, 0},
    };
    // With 13 columns, number 127 is button 127, in column 127 % 13 = 10 and row 127 / 13 = 9, so
    // it sits at left 22 + 320 and top 22 + 288.
    for (const GridCase& c : cases) {
        const std::string what = std::to_string(c.Cols) + "x" + std::to_string(c.Rows) + " " +
                                 std::to_string(c.First) + ".." + std::to_string(c.Last);
        SetScreenPixelsPerInch(c.Ppi, c.Ppi);
        int result = -1;
        TnSelect picker(form_.get(), c.Cols, c.Rows, c.First, c.Last, &result, c.Scale);
        // While a picker exists, nSelect points at it; after the loop's last picker is destroyed
        // it is null again.
        EXPECT_EQ(nSelect, &picker);
        EXPECT_EQ(picker.Caption(), "Choice a Num");
        EXPECT_EQ(picker.Left(), 300) << what;
        EXPECT_EQ(picker.Top(), 200) << what;
        EXPECT_EQ(picker.Width(), c.Width) << what;
        EXPECT_EQ(picker.Height(), c.Height) << what;
        const std::vector<TButton*> buttons = Buttons(picker);
        ASSERT_EQ(static_cast<int>(buttons.size()), c.Buttons) << what;
        for (int i = 0; i < c.Buttons; ++i) {
            EXPECT_EQ(buttons[i]->Tag(), c.First + i) << what;
            EXPECT_EQ(buttons[i]->Caption(), std::to_string(c.First + i)) << what;
            EXPECT_EQ(buttons[i]->Left(), 22 + 32 * (i % c.Cols)) << what;
            EXPECT_EQ(buttons[i]->Width(), 32) << what;  // never scaled
            EXPECT_EQ(buttons[i]->Height(), 32) << what;
        }
        if (c.Buttons > 0) {
            EXPECT_EQ(buttons.back()->Left(), c.LastLeft) << what;
            EXPECT_EQ(buttons.back()->Top(), c.LastTop) << what;
        }
    }
    EXPECT_EQ(nSelect, nullptr);
}

// Button 117 carries the number 117, since the range starts at 0; the click at (16, 16) is the
// middle of a 32-pixel button.
TEST_F(SmallPickers, NumberPickerWritesTheClickedNumberOnly) {
    int result = 9;
    modal_.AnswerForm([](TForm& form) {
        TButton* button = SmallPickers::Buttons(form).at(117);
        ClickAt(*button, 16, 16);
        EXPECT_EQ(form.ModalResult(), mrOk);  // closes the picker
    });
    {
        TnSelect picker(form_.get(), 13, 10, 0, 127, &result, 1.0f);
        EXPECT_EQ(picker.ShowModal(), mrOk);
    }
    EXPECT_EQ(result, 117);
    // Closing without a click returns mrCancel and leaves the 117 written by the first picker.
    modal_.AnswerForm([](TForm& form) { form.Close(); });
    {
        TnSelect picker(form_.get(), 13, 10, 0, 127, &result, 1.0f);
        EXPECT_EQ(picker.ShowModal(), mrCancel);
    }
    EXPECT_EQ(result, 117);
}

// The picker opens at the pinned cursor with the caller's 500 in its edit box, marked valid, with
// Button1 as the default button that Return presses.
TEST_F(SmallPickers, TimePickerOpensAtTheMouseOnTheCallersValue) {
    int result = 500;
    TTSel picker(form_.get(), 10, 1000, &result);
    EXPECT_EQ(TSel, &picker);
    EXPECT_EQ(picker.Caption(), "Input a number for time");
    EXPECT_EQ(picker.Left(), 300);
    EXPECT_EQ(picker.Top(), 200);
    EXPECT_EQ(picker.ClientWidth(), 284);
    EXPECT_EQ(picker.ClientHeight(), 80);
    EXPECT_EQ(picker.Label2->Caption(), "Limit:10 <= Value <=  1000");
    EXPECT_EQ(picker.Edit1->Text(), "500");
    EXPECT_EQ(picker.Edit1->UnselectedText(), "");  // typing replaces it
    EXPECT_EQ(picker.Valid, 1);
    EXPECT_TRUE(picker.Button1->Default());
    EXPECT_EQ(result, 500);
    // A value of 0 leaves the designed text "0" as it is, and is judged all
    // the same: outside the limits it is red from the start.
    result = 0;
    TTSel zero(form_.get(), 0, 1000, &result);
    EXPECT_EQ(zero.Edit1->Text(), "0");
    EXPECT_EQ(zero.Valid, 1);
    EXPECT_EQ(zero.Edit1->Font().Color(), TColor(0x008000));
    TTSel outside(form_.get(), 10, 1000, &result);
    EXPECT_EQ(outside.Edit1->Text(), "0");
    EXPECT_EQ(outside.Valid, 0);
    EXPECT_EQ(outside.Edit1->Font().Color(), TColor(0x0000FF));
}

// The picker is made the active window so that the typed keys reach the focused edit box.
TEST_F(SmallPickers, TimePickerTakesOnlyValidTimes) {
    int result = 500;
    modal_.AnswerForm([&](TForm& form) {
        auto& picker = static_cast<TTSel&>(form);
        QApplication::setActiveWindow(picker.Widget());
        TEdit* edit = picker.Edit1;
        edit->SetFocus();
        edit->SelectAll();
        QTest::keyClicks(edit->Widget(), "2.0x00");  // the point and the letter are dropped
        EXPECT_EQ(edit->Text(), "2000");
        EXPECT_EQ(picker.Valid, 0);
        EXPECT_EQ(edit->Font().Color(), TColor(0x0000FF));
        EXPECT_EQ(picker.Label2->Font().Color(), TColor(0x0000FF));
        // The click is refused while Valid is 0: ModalResult stays mrNone and result keeps 500.
        ClickAt(*picker.Button1, 10, 10);  // refused: the picker stays open
        EXPECT_EQ(picker.ModalResult(), mrNone);
        EXPECT_EQ(result, 500);
        QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
        EXPECT_EQ(edit->Text(), "200");
        EXPECT_EQ(picker.Valid, 1);
        EXPECT_EQ(edit->Font().Color(), TColor(0x008000));
        // Only three of the four digits fit, because the field holds at most six characters.
        QTest::keyClicks(edit->Widget(), "1234");  // six digits at most
        EXPECT_EQ(edit->Text(), "200123");
        edit->SetText("200");
        QTest::keyClick(edit->Widget(), Qt::Key_Return);  // the default button
        EXPECT_EQ(picker.ModalResult(), mrOk);
    });
    {
        TTSel picker(form_.get(), 10, 1000, &result);
        EXPECT_EQ(picker.ShowModal(), mrOk);
    }
    EXPECT_EQ(result, 200);

    // Written −1 means Valid must be 0, ShowModal must end with mrCancel and result must keep 500;
    // 1000 is accepted because the upper limit is inclusive, and 9 is refused because it is below
    // 10.
    struct TextCase {
        const char* Text;
        int Written;  // -1: refused
    };
    // Empty keeps the caller's value; pasted text that is no number, or too
    // large for the field, is refused.
    for (const TextCase& c :
         {TextCase{"", 500}, TextCase{"1000", 1000}, TextCase{"9", -1}, TextCase{"abc", -1},
          TextCase{"99999999999", -1}, TextCase{"-20", -1}}) {
        result = 500;
        modal_.AnswerForm([&](TForm& form) {
            auto& picker = static_cast<TTSel&>(form);
            picker.Edit1->SetText(c.Text);
            EXPECT_EQ(picker.Valid, c.Written >= 0 ? 1 : 0) << c.Text;
            QTest::keyClick(picker.Edit1->Widget(), Qt::Key_Return);
        });
        TTSel picker(form_.get(), 10, 1000, &result);
        EXPECT_EQ(picker.ShowModal(), c.Written >= 0 ? mrOk : mrCancel) << c.Text;
        EXPECT_EQ(result, c.Written >= 0 ? c.Written : 500) << c.Text;
    }

    // Text typed before the close box is pressed is dropped, so result keeps 500.
    result = 500;
    modal_.AnswerForm([](TForm& form) {
        static_cast<TTSel&>(form).Edit1->SetText("700");
        form.Close();  // the close box
    });
    TTSel picker(form_.get(), 10, 1000, &result);
    EXPECT_EQ(picker.ShowModal(), mrCancel);
    EXPECT_EQ(result, 500);
}

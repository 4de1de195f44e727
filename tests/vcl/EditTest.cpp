// The text field: which changes run OnChange, the key filter, and when the
// field is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "Screen.h"
#include "vcl/ComCtrls.h"
#include "vcl/Edit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class Edits : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen is fixed at 96 pixels per inch, so the bounds below are used as given and not
        // scaled.
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetClientSize(300, 200);
        edit_ = new TEdit(form_.get());
        edit_->SetBounds(10, 10, 100, 22);
        other_ = new TButton(form_.get());
        other_->SetBounds(10, 50, 80, 24);
        form_->Show();
        QApplication::setActiveWindow(form_->Widget());
    }
    void TearDown() override {
        // The form owns edit_ and other_, so after this reset both pointers are dangling.
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }
    std::unique_ptr<TForm> form_;
    TEdit* edit_ = nullptr;
    TButton* other_ = nullptr;
};

}  // namespace

TEST_F(Edits, TextSetInCodeRunsOnChangeOnlyWhenItDiffers) {
    int changes = 0;
    edit_->OnChange = [&](TObject*) { ++changes; };
    edit_->SetText("120");
    edit_->SetText("120");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit_->Text(), "120");
}

TEST_F(Edits, KeyFilterDropsReplacesAndSeesEnter) {
    std::string seen;
    edit_->OnKeyPress = [&](TObject*, char& key) {
        seen += key;
        // Setting the key to 0 drops the character, and changing it inserts the new one. So "1x,5"
        // becomes "1.5", while seen records every key as typed, including '\r' for Return.
        if (key == 'x') {
            key = 0;
        } else if (key == ',') {
            key = '.';
        }
    };
    edit_->SetFocus();
    QTest::keyClicks(edit_->Widget(), "1x,5");
    QTest::keyClick(edit_->Widget(), Qt::Key_Return);
    EXPECT_EQ(edit_->Text(), "1.5");
    EXPECT_EQ(seen, "1x,5\r");
}

// What a key filter that limits the length looks at: the text a typed
// character keeps, its selection taken out.
TEST_F(Edits, TheUnselectedTextIsWhatTypingKeeps) {
    struct Case {
        // Each case sets a selection on "1234". UnselectedText removes that span, so start 1 with
        // length 2 takes out "23" and leaves "14".
        int start, length;  // the selection; a length of 0: none
        const char* kept;
    };
    for (const Case& c :
         {Case{0, 0, "1234"}, Case{1, 2, "14"}, Case{0, 4, ""}, Case{3, 1, "123"}}) {
        edit_->SetText("1234");
        static_cast<QLineEdit*>(edit_->Widget())->setSelection(c.start, c.length);
        EXPECT_EQ(edit_->UnselectedText(), c.kept) << c.start << "+" << c.length;
    }
}

TEST_F(Edits, KeyDownSeesEnterAndCanSwallowIt) {
    int enters = 0;
    edit_->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        if (key == VK_RETURN) {
            ++enters;
            // Zeroing the key in OnKeyDown stops the Return from reaching OnKeyPress.
            key = 0;
        }
    };
    bool pressed = false;
    edit_->OnKeyPress = [&](TObject*, char& key) { pressed = pressed || key == '\r'; };
    edit_->SetFocus();
    QTest::keyClick(edit_->Widget(), Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(pressed);
}

TEST_F(Edits, ExitRunsWhenAnotherControlOfTheWindowTakesTheFocus) {
    // The focus is put elsewhere first, so the edit's SetFocus is a real change and OnEnter runs.
    other_->Widget()->setFocus(Qt::TabFocusReason);
    int exits = 0;
    int enters = 0;
    edit_->OnExit = [&](TObject*) { ++exits; };
    edit_->OnEnter = [&](TObject*) { ++enters; };
    edit_->SetFocus();
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(edit_->Focused());
    other_->Widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);

    // Another window taking the focus is no exit.
    edit_->SetFocus();
    // Activating a second window moves the focus away from this form, yet the exit count must stay
    // at 1.
    TForm second(nullptr);
    second.SetClientSize(100, 100);
    second.Show();
    QApplication::setActiveWindow(second.Widget());
    second.Widget()->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(exits, 1);
}

TEST_F(Edits, AComboBoxIsEnteredAndLeftAsAnEditIs) {
    auto* combo = new TComboBox(form_.get());
    combo->SetBounds(10, 90, 100, 22);
    combo->Items().Add("0");
    int exits = 0;
    int enters = 0;
    combo->OnExit = [&](TObject*) { ++exits; };
    combo->OnEnter = [&](TObject*) { ++enters; };
    combo->SetFocus();
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(combo->Focused());
    edit_->SetFocus();
    EXPECT_EQ(exits, 1);
    combo->SetFocus();
    TForm second(nullptr);
    second.SetClientSize(100, 100);
    second.Show();
    QApplication::setActiveWindow(second.Widget());
    second.Widget()->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(exits, 1);
}

TEST_F(Edits, MaxLengthAndReadOnly) {
    // Typed text is cut at 3 characters. Once the field is read-only, typing changes nothing.
    edit_->SetMaxLength(3);
    edit_->SetFocus();
    QTest::keyClicks(edit_->Widget(), "12345");
    EXPECT_EQ(edit_->Text(), "123");
    EXPECT_EQ(edit_->MaxLength(), 3);
    edit_->SetReadOnly(true);
    QTest::keyClicks(edit_->Widget(), "9");
    EXPECT_EQ(edit_->Text(), "123");
}

TEST(TabSheets, HiddenTabLeavesThePageControlOnAnotherPageWithoutItsHandler) {
    SetScreenPixelsPerInch(96, 96);
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    auto* first = new TTabSheet(pages);
    auto* second = new TTabSheet(pages);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // The first page is made active first, so that hiding its tab forces the control onto the
    // second page. That move must not run OnChange.
    pages->SetActivePage(first);
    first->SetTabVisible(false);
    EXPECT_FALSE(first->TabVisible());
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(changes, 0);
    first->SetTabVisible(true);
    EXPECT_TRUE(first->TabVisible());
    SetScreenPixelsPerInch(0, 0);
}

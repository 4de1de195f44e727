// The buzzer settings' edits: the key filter, the range check on leaving
// them, and what is typed kept however they are left. The window is shown, as
// focus and typing need it; no device is used.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "KeyPresses.h"
#include "KeyvaneFixture.h"

namespace {

class BuzzerEdits : public KeyvaneFixture {
protected:
    // A language of the four range messages only, each telling its field.
    void SetUp() override {
        KeyvaneFixture::SetUp();
        WriteFile("Language/Ranges.ini",
                  "[Language]\n0677=frequency\n0678=sound time\n0679=pause time\n"
                  "0680=buffered keys\n");
        WriteFile("Skin.ini", "[Language]\nName=Ranges.ini\n");
    }
    std::string Text(int id) {
        std::string text = form_->LookupText(id);
        EXPECT_NE(text, "Lng Error!") << id;
        return text;
    }
};

TEST_F(BuzzerEdits, EditsTakeAtMostFourDigits) {
    TMainForm& form = Start();
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    for (TEdit* edit : form.BuzzerEdits) {
        edit->SetText("");
        edit->SetFocus();
        QTest::keyClicks(edit->Widget(), "12345");
        EXPECT_EQ(edit->Text(), "1234") << edit->Name();
        QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
        QTest::keyClicks(edit->Widget(), ".a-5");
        EXPECT_EQ(edit->Text(), "1235") << edit->Name();
        // A digit typed over selected digits replaces them.
        auto* line = static_cast<QLineEdit*>(edit->Widget());
        line->setSelection(2, 1);
        QTest::keyClicks(line, "9");
        EXPECT_EQ(edit->Text(), "1295") << edit->Name();
        edit->SelectAll();
        QTest::keyClicks(line, "40");
        EXPECT_EQ(edit->Text(), "40") << edit->Name();
    }
}

TEST_F(BuzzerEdits, LeavingAnEditChecksItsRange) {
    struct Case {
        int tag;
        const char* text;
        int message;  // 0: accepted
        const char* after;
    };
    const Case cases[] = {
        {0, "4001", 677, "1396"}, {0, "199", 677, "1396"},  {0, "200", 0, "200"},
        {0, "4000", 0, "4000"},   {0, "9999", 677, "1396"}, {1, "", 678, "50"},
        {1, "5000", 0, "5000"},   {1, "5001", 678, "50"},   {1, "9999", 678, "50"},
        {1, "0", 678, "50"},      {1, "1", 0, "1"},         {2, "300", 679, "10"},
        {2, "255", 0, "255"},     {2, "256", 679, "10"},    {2, "0", 679, "10"},
        {2, "1", 0, "1"},         {3, "256", 680, "200"},   {3, "255", 0, "255"},
        {3, "0", 680, "200"},     {3, "1", 0, "1"},
    };
    TMainForm& form = Start();
    for (const Case& c : cases) {
        TEdit* edit = form.BuzzerEdits[static_cast<std::size_t>(c.tag)];
        edit->SetText(c.text);
        modal_.ClearLog();
        form.Edit_FreqExit(edit);
        EXPECT_EQ(edit->Text(), c.after) << edit->Name() << " " << c.text;
        const std::vector<std::string> shown =
            c.message == 0 ? std::vector<std::string>{} : std::vector<std::string>{Text(c.message)};
        EXPECT_EQ(modal_.BoxTexts(), shown) << edit->Name() << " " << c.text;
    }

    // Moving the focus to another edit is leaving: the field is set back,
    // takes the focus again and has its text selected.
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    form.Edit_Freq->SetFocus();
    form.Edit_Freq->SetText("99");
    modal_.ClearLog();
    form.Edit_PlayTime->SetFocus();
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(677)});
    EXPECT_EQ(form.Edit_Freq->Text(), "1396");
    EXPECT_TRUE(form.Edit_Freq->Focused());
    EXPECT_EQ(static_cast<QLineEdit*>(form.Edit_Freq->Widget())->selectedText().toStdString(),
              "1396");
}

// What the user typed stays in the edit however it is left: by Tab, by a
// click into another edit, by Enter, and by going to another tab and back.
TEST_F(BuzzerEdits, TypedValuesSurviveLeavingTheEdit) {
    TMainForm& form = Start();
    form.Show();
    form.PageControl1->SetActivePage(form.TabSheet13);
    QApplication::setActiveWindow(form.Widget());
    const std::vector<std::string> typed = {"3210", "4321", "123", "45"};
    const auto type = [&](std::size_t tag) {
        TEdit* edit = form.BuzzerEdits[tag];
        edit->SetFocus();
        edit->SelectAll();
        QTest::keyClicks(edit->Widget(), QString::fromStdString(typed[tag]));
        return edit;
    };
    const std::function<void(TEdit*)> leave[] = {
        [&](TEdit*) { PressKey(form, Qt::Key_Tab); },
        [&](TEdit* edit) {
            TEdit* other = edit == form.Edit_Freq ? form.Edit_PlayTime : form.Edit_Freq;
            QTest::mouseClick(other->Widget(), Qt::LeftButton);
        },
        [&](TEdit*) { PressKey(form, Qt::Key_Return); },
        [&](TEdit*) {
            ClickTab(form.PageControl1, form.TabSheet10);
            ClickTab(form.PageControl1, form.TabSheet13);
        },
    };
    for (std::size_t way = 0; way < std::size(leave); ++way) {
        for (std::size_t tag = 0; tag < typed.size(); ++tag) {
            for (TEdit* edit : form.BuzzerEdits) {
                edit->SetText("250");
            }
            TEdit* edit = type(tag);
            leave[way](edit);
            EXPECT_EQ(edit->Text(), typed[tag]) << "way " << way << " " << edit->Name();
        }
    }
    EXPECT_TRUE(modal_.BoxTexts().empty());
}

}  // namespace

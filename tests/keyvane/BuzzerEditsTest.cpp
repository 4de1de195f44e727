// The buzzer settings' edits: the key filter and the range check on leaving
// them. The window is shown, as focus and typing need it; no device is used.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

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
        {0, "4001", 677, "1396"}, {0, "199", 677, "1396"}, {0, "200", 0, "200"},
        {0, "4000", 0, "4000"},   {1, "", 678, "50"},      {1, "5000", 0, "5000"},
        {1, "0", 678, "50"},      {2, "300", 679, "10"},   {2, "255", 0, "255"},
        {3, "256", 680, "200"},   {3, "1", 0, "1"},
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

}  // namespace

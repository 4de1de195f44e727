// The settings dialog on the real window, opened with the Config button:
// what it shows, the values it takes and refuses, what it applies while it
// is open, and the file saved once it is closed.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "ConfigFile.h"
#include "GlowvaneFixture.h"
#include "TwCfg.h"

namespace {

class SettingsDialog : public GlowvaneFixture {
protected:
    // Opens the dialog with the Config button, runs `action` in it, closes
    // it with its window's close button.
    void WithDialog(const std::function<void(TwCfg&)>& action) {
        modal_.AnswerForm([&](TForm& shown) {
            auto& dialog = dynamic_cast<TwCfg&>(shown);
            QApplication::setActiveWindow(dialog.Widget());
            action(dialog);
            dialog.Close();
        });
        ClickAt(*form_->SpeedButton5, 5, 5);
    }
    ConfigBlock Saved() {
        ConfigBlock saved{};
        LoadConfig(saved, kRate, form_->State->BinWidth);
        return saved;
    }

    // Typing as the user does: the field takes the focus and its whole text
    // is replaced.
    static void Type(TEdit* edit, const char* text) {
        edit->SetFocus();
        edit->SelectAll();
        QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
        QTest::keyClicks(edit->Widget(), text);
    }
    // Text that arrives by pasting, past the key filter.
    static void Paste(TEdit* edit, const char* text) {
        edit->SetFocus();
        auto* line = static_cast<QLineEdit*>(edit->Widget());
        line->selectAll();
        line->insert(QString::fromUtf8(text));
    }
    static void Enter(TEdit* edit) { QTest::keyClick(edit->Widget(), Qt::Key_Return); }
    // The focus goes to the check box: the field is left.
    static void Leave(TwCfg& dialog) { dialog.CheckBox1->Widget()->setFocus(Qt::TabFocusReason); }
};

TEST_F(SettingsDialog, OpensOnTheColourPageWithTheRecordsValues) {
    WriteSettings(
        "AutoAdjVolume=1\n[UICfg]\nTextColor=255\nBackgroundColor=65280\nSpecUpdateTime=7\n"
        "SpecTopPointStopTime=70\nSpecTopPointDownStep=3\nSpecBandDownStep=9\n"
        "[WS2812CFG]\nGainBase=0.5\n");
    TForm1& form = Start();
    form.Show();
    bool shown = false;
    WithDialog([&](TwCfg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.Caption(), "实时配置");
        EXPECT_EQ(dialog.PageControl1->ActivePage(), dialog.TabSheet3);
        EXPECT_EQ(dialog.BinWidth, form.State->BinWidth);
        const ConfigBlock& c = form.State->ConfigBlock;
        const std::uint32_t colours[] = {c.TextColor,    c.BackgroundColor, c.ButtonColor,
                                         c.UvLevelColor, c.SpecColor,       c.SpecTopColor,
                                         c.GridColor,    c.GridTextColor,   c.BorderColor};
        for (int tag = 0; tag < 9; ++tag) {
            ASSERT_NE(dialog.Swatches[tag], nullptr);
            EXPECT_EQ(dialog.Swatches[tag]->Tag(), tag);
            EXPECT_EQ(dialog.Swatches[tag]->Canvas()->Pixel(5, 5), colours[tag]) << tag;
        }
        EXPECT_EQ(dialog.Swatches[0]->Canvas()->Pixel(5, 5), 255u);
        EXPECT_EQ(dialog.Edit1->Text(), "7");
        EXPECT_EQ(dialog.Edit2->Text(), "70");
        EXPECT_EQ(dialog.Edit3->Text(), "3");
        EXPECT_EQ(dialog.Edit4->Text(), "9");
        EXPECT_EQ(dialog.Edit5->Text(), "0.5");
        EXPECT_TRUE(dialog.CheckBox1->Checked());
    });
    EXPECT_TRUE(shown);
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.SpecUpdateTime, 7u);
    EXPECT_EQ(saved.TextColor, 255u);
    EXPECT_TRUE(saved.AutoAdjVolume);
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        EXPECT_EQ(saved.UIFreqBand[i], form.State->ConfigBlock.UIFreqBand[i]) << i;
    }
}

TEST_F(SettingsDialog, TimingsTakeEffectWhenLeftAndRefuseWhatIsNoTiming) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        // The hold is worked out when the hold time is left, the timer's
        // interval when the update time is.
        Type(dialog.Edit2, "300");
        Leave(dialog);
        EXPECT_EQ(c.SpecTopPointStopTime, 300u);
        EXPECT_EQ(form.State->HoldTicks, 60u);  // 300 / 5
        Type(dialog.Edit1, "10");
        Leave(dialog);
        EXPECT_EQ(c.SpecUpdateTime, 10u);
        EXPECT_EQ(form.Timer3->Interval(), 10u);
        EXPECT_EQ(form.State->HoldTicks, 60u);
        // Enter stores only.
        Type(dialog.Edit1, "20");
        Enter(dialog.Edit1);
        EXPECT_EQ(c.SpecUpdateTime, 20u);
        EXPECT_EQ(form.Timer3->Interval(), 10u);

        // Neither Enter nor leaving takes what is no timing; leaving puts
        // the stored value back.
        struct Refused {
            const char* text;
            bool pasted;
        };
        for (const Refused& r :
             {Refused{"0", false}, Refused{"", false}, Refused{"1.5", false},
              Refused{"12345", true}, Refused{"-1", true}, Refused{"7a", true}}) {
            SCOPED_TRACE(r.text);
            if (r.pasted) {
                Paste(dialog.Edit1, r.text);
            } else {
                Type(dialog.Edit1, r.text);
            }
            Enter(dialog.Edit1);
            EXPECT_EQ(c.SpecUpdateTime, 20u);
            Leave(dialog);
            EXPECT_EQ(dialog.Edit1->Text(), "20");
            EXPECT_EQ(c.SpecUpdateTime, 20u);
            EXPECT_EQ(form.Timer3->Interval(), 10u);  // left with no new value
            EXPECT_TRUE(form.Timer3->Enabled());
        }
        // A full field takes no further digit, whatever is selected.
        dialog.Edit3->SetFocus();
        dialog.Edit3->SetText("1000");
        dialog.Edit3->SelectAll();
        QTest::keyClicks(dialog.Edit3->Widget(), "7");
        EXPECT_EQ(dialog.Edit3->Text(), "1000");
        Leave(dialog);
        EXPECT_EQ(c.SpecTopPointDownStep, 1000u);
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.SpecUpdateTime, 20u);
    EXPECT_EQ(saved.SpecTopPointStopTime, 300u);
    EXPECT_EQ(saved.SpecTopPointDownStep, 1000u);
}

TEST_F(SettingsDialog, GainBaseTakesOnlyANumberInRange) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    double& gainBase = form.State->ConfigBlock.GainBase;
    WithDialog([&](TwCfg& dialog) {
        Type(dialog.Edit5, "1.5");
        Enter(dialog.Edit5);
        EXPECT_EQ(dialog.Edit5->Text(), "0");
        EXPECT_EQ(gainBase, 0.35);
        Type(dialog.Edit5, "0..5");  // the second "." is dropped
        EXPECT_EQ(dialog.Edit5->Text(), "0.5");
        Enter(dialog.Edit5);
        EXPECT_EQ(gainBase, 0.5);
        for (const char* pasted : {"0,7", "", ".", "0.7.1", "7e-1"}) {
            SCOPED_TRACE(pasted);
            Paste(dialog.Edit5, pasted);
            Enter(dialog.Edit5);
            Leave(dialog);
            EXPECT_EQ(dialog.Edit5->Text(), "0.5");
            EXPECT_EQ(gainBase, 0.5);
        }
        Type(dialog.Edit5, "0.01");
        Leave(dialog);
        EXPECT_EQ(gainBase, 0.01);
    });
    EXPECT_EQ(Saved().GainBase, 0.01);
}

TEST_F(SettingsDialog, ColoursComeFromTheColourDialogAndTheButtonsTakeTheirsAtOnce) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        modal_.CancelColor();
        ClickAt(*dialog.Image1, 5, 5);
        EXPECT_EQ(c.TextColor, 8536063u);
        EXPECT_EQ(modal_.Log().back().InitialColor, 8536063u);  // it opens on the swatch's

        modal_.AnswerColor(0x0000FF);
        ClickAt(*dialog.Image3, 5, 5);
        EXPECT_EQ(c.ButtonColor, 0x0000FFu);
        EXPECT_EQ(dialog.Image3->Canvas()->Pixel(5, 5), 0x0000FFu);
        for (TSpeedButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                     form.SpeedButton4, form.SpeedButton5}) {
            EXPECT_EQ(button->Font().Color(), 0x0000FF) << button->Name();
        }
        modal_.AnswerColor(0x123456);
        ClickAt(*dialog.Image9, 5, 5);
        EXPECT_EQ(c.BorderColor, 0x123456u);

        dialog.CheckBox1->SetChecked(true);
        EXPECT_TRUE(c.AutoAdjVolume);
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.ButtonColor, 0x0000FFu);
    EXPECT_EQ(saved.BorderColor, 0x123456u);
    EXPECT_EQ(saved.TextColor, 8536063u);
    EXPECT_TRUE(saved.AutoAdjVolume);
}

}  // namespace

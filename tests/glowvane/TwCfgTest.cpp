// The settings dialog on the real window, opened with the Config button:
// what it shows, the values it takes and refuses, what it applies while it
// is open, and the file saved once it is closed.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "ConfigDialogValues.h"
#include "ConfigFile.h"
#include "GlowvaneFixture.h"
#include "KeyPresses.h"
#include "TwCfg.h"

namespace {

// Opens the real window's settings dialog through GlowvaneFixture's scripted modal handler
// (modal_) and drives its controls with Qt test events. It also reads back the settings file the
// window saved.
class SettingsDialog : public GlowvaneFixture {
protected:
    // Opens the dialog with the Config button, runs `action` in it, closes
    // it with its window's close button.
    void WithDialog(const std::function<void(TwCfg&)>& action) {
        // The answer is queued before the click, and it runs while the click's handler shows the
        // dialog modally.
        modal_.AnswerForm([&](TForm& shown) {
            auto& dialog = dynamic_cast<TwCfg&>(shown);
            // Makes the dialog the active window so that key clicks and focus changes reach its
            // widgets.
            QApplication::setActiveWindow(dialog.Widget());
            action(dialog);
            dialog.Close();
        });
        // SpeedButton5 is the Config button; the click returns after the dialog has been answered
        // and closed.
        ClickAt(*form_->SpeedButton5, 5, 5);
    }
    // The window on a settings file of this rate holding `settings`, shown.
    TForm1& StartShown(const std::string& settings = "") {
        // The file is written before Start because the window loads its settings when it starts.
        WriteSettings(settings);
        TForm1& form = Start();
        form.Show();
        return form;
    }
    ConfigBlock Saved() {
        // Reads the file on disk into a fresh block with the window's bin width, so it shows what
        // was saved rather than what is in memory.
        ConfigBlock saved{};
        LoadConfig(saved, kRate, form_->State->BinWidth);
        return saved;
    }

    // Typing as the user does: the field takes the focus and its whole text
    // is replaced.
    static void Type(TEdit* edit, const char* text) {
        edit->SetFocus();
        edit->SelectAll();
        // Backspace clears the selected text, so the new text arrives one key at a time through
        // the field's key filter.
        QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
        QTest::keyClicks(edit->Widget(), text);
    }
    // Text that arrives by pasting, past the key filter.
    static void Paste(TEdit* edit, const char* text) {
        edit->SetFocus();
        auto* line = static_cast<QLineEdit*>(edit->Widget());
        line->selectAll();
        // insert() changes the text without key events, so the text reaches the check on commit
        // without passing the key filter.
        line->insert(QString::fromUtf8(text));
    }
    static void Enter(TEdit* edit) { QTest::keyClick(edit->Widget(), Qt::Key_Return); }
    // The focus goes to the check box: the field is left.
    static void Leave(TwCfg& dialog) { dialog.CheckBox1->Widget()->setFocus(Qt::TabFocusReason); }
    // A click in the middle of a cell, or just below the last row.
    static void ClickCell(TListView* list, int row, int column) {
        const TRect r = list->CellRect(row, column);
        // CellRect is relative to the list, and so are ClickAt's coordinates.
        ClickAt(*list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    static void ClickBelowTheRows(TListView* list) {
        const TRect last = list->CellRect(list->ItemCount() - 1, 1);
        // This clicks 3 pixels below the last row, in the Frequency column.
        ClickAt(*list, (last.Left + last.Right) / 2, last.Bottom + 3);
    }
    // A click through the window system, which moves the focus as a real
    // one does.
    static void ClickMovingTheFocus(TControl& control, int x, int y) {
        QWidget* top = control.Widget();
        // childAt finds the inner widget under the point; the click goes to that widget in its own
        // coordinates, as a real click would.
        QWidget* inner = top->childAt(QPoint(x, y));
        QWidget* target = inner != nullptr ? inner : top;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(top, QPoint(x, y)));
    }
    // The user picks an item of a drop-down list.
    static void Pick(TComboBox* combo, int item) {
        combo->SetItemIndex(item);
        // SetItemIndex alone does not emit activated; the signal is what a user's pick sends, so
        // the dialog's handler runs.
        emit static_cast<QComboBox*>(combo->Widget())->activated(item);
    }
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
        // The dialog must open on TabSheet3, the colour and timing page.
        EXPECT_EQ(dialog.Caption(), "实时配置");
        EXPECT_EQ(dialog.PageControl1->ActivePage(), dialog.TabSheet3);
        EXPECT_EQ(dialog.BinWidth, form.State->BinWidth);
        const ConfigBlock& c = form.State->ConfigBlock;
        const std::uint32_t colours[] = {c.TextColor,    c.BackgroundColor, c.ButtonColor,
                                         c.UvLevelColor, c.SpecColor,       c.SpecTopColor,
                                         c.GridColor,    c.GridTextColor,   c.BorderColor};
        // Swatch `tag` has Tag() == tag and is painted with the tag-th colour of `colours`, in the
        // same order.
        for (int tag = 0; tag < 9; ++tag) {
            ASSERT_NE(dialog.Swatches[tag], nullptr);
            EXPECT_EQ(dialog.Swatches[tag]->Tag(), tag);
            EXPECT_EQ(dialog.Swatches[tag]->Canvas()->Pixel(5, 5), colours[tag]) << tag;
        }
        // 255 is the TextColor written in the settings file.
        EXPECT_EQ(dialog.Swatches[0]->Canvas()->Pixel(5, 5), 255u);
        EXPECT_EQ(dialog.Edit1->Text(), "7");
        EXPECT_EQ(dialog.Edit2->Text(), "70");
        EXPECT_EQ(dialog.Edit3->Text(), "3");
        EXPECT_EQ(dialog.Edit4->Text(), "9");
        EXPECT_EQ(dialog.Edit5->Text(), "0.5");
        EXPECT_TRUE(dialog.CheckBox1->Checked());
    });
    EXPECT_TRUE(shown);
    // Closing saves the file: the values loaded at start come back, and the bands are saved as
    // they were loaded.
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.SpecUpdateTime, 7u);
    EXPECT_EQ(saved.TextColor, 255u);
    EXPECT_TRUE(saved.AutoAdjVolume);
    for (int i = 0; i < UI_BAND_COUNT; ++i) {
        EXPECT_EQ(saved.UIFreqBand[i], form.State->ConfigBlock.UIFreqBand[i]) << i;
    }
}

// What the file holds beyond what the timing fields take never reaches them.
TEST_F(SettingsDialog, TimingsFromTheFileAreOnesTheFieldsTake) {
    WriteSettings(
        "[UICfg]\nSpecUpdateTime=0\nSpecTopPointStopTime=2147483647\nSpecTopPointDownStep=-1\n"
        "SpecBandDownStep=10000\n");
    TForm1& form = Start();
    form.Show();
    WithDialog([&](TwCfg& dialog) {
        // Each timing out of range shows a fallback instead: 0 gives 5, a ten-digit hold gives
        // 200, -1 gives 2, and five-digit 10000 gives 4.
        EXPECT_EQ(dialog.Edit1->Text(), "5");
        EXPECT_EQ(dialog.Edit2->Text(), "200");
        EXPECT_EQ(dialog.Edit3->Text(), "2");
        EXPECT_EQ(dialog.Edit4->Text(), "4");
    });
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
        // The hold is the hold time divided by the update time: 300 / 5 = 60 ticks.
        EXPECT_EQ(form.State->HoldTicks, 60u);  // 300 / 5
        Type(dialog.Edit1, "10");
        Leave(dialog);
        EXPECT_EQ(c.SpecUpdateTime, 10u);
        // Leaving the update time also sets the timer's interval, but the hold is not worked out
        // again.
        EXPECT_EQ(form.Timer3->Interval(), 10u);
        EXPECT_EQ(form.State->HoldTicks, 60u);
        // Enter stores only.
        Type(dialog.Edit1, "20");
        Enter(dialog.Edit1);
        EXPECT_EQ(c.SpecUpdateTime, 20u);
        // After Enter the stored value is 20, while the timer keeps the 10 it got when the field
        // was last left.
        EXPECT_EQ(form.Timer3->Interval(), 10u);

        // Neither Enter nor leaving takes what is no timing; leaving puts
        // the stored value back.
        struct Refused {
            const char* text;
            bool pasted;
        };
        // "0", the empty text and "1.5" can be typed; "12345", "-1" and "7a" are pasted because
        // the key filter would stop them.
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
            // A refused field that is left does not apply the 20 that Enter stored, so the timer
            // stays at 10 and keeps running.
            EXPECT_EQ(form.Timer3->Interval(), 10u);  // left with no new value
            EXPECT_TRUE(form.Timer3->Enabled());
        }
        // A full field takes no further digit; one typed over selected
        // digits replaces them.
        dialog.Edit3->SetFocus();
        dialog.Edit3->SetText("1000");
        // The field already holds four digits, so a fifth is dropped.
        QTest::keyClicks(dialog.Edit3->Widget(), "7");
        EXPECT_EQ(dialog.Edit3->Text(), "1000");
        auto* line = static_cast<QLineEdit*>(dialog.Edit3->Widget());
        line->setSelection(1, 2);
        // setSelection(1, 2) selects "00" of "1000", and the typed 7 replaces it, giving "170".
        QTest::keyClicks(line, "7");
        EXPECT_EQ(dialog.Edit3->Text(), "170");
        dialog.Edit3->SelectAll();
        QTest::keyClicks(line, "8");
        EXPECT_EQ(dialog.Edit3->Text(), "8");
        Leave(dialog);
        // Leaving stores the new step.
        EXPECT_EQ(c.SpecTopPointDownStep, 8u);
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.SpecUpdateTime, 20u);
    EXPECT_EQ(saved.SpecTopPointStopTime, 300u);
    EXPECT_EQ(saved.SpecTopPointDownStep, 8u);
}

TEST_F(SettingsDialog, GainBaseTakesOnlyANumberInRange) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    double& gainBase = form.State->ConfigBlock.GainBase;
    WithDialog([&](TwCfg& dialog) {
        Type(dialog.Edit5, "1.5");
        Enter(dialog.Edit5);
        // 1.5 is past the top of the range, so Enter puts back the 0.35 the block holds.
        EXPECT_EQ(dialog.Edit5->Text(), "0.35");  // what it holds
        EXPECT_EQ(gainBase, 0.35);
        // The key filter drops the second ".", so "0.5" is what reaches the field.
        Type(dialog.Edit5, "0..5");  // the second "." is dropped
        EXPECT_EQ(dialog.Edit5->Text(), "0.5");
        Enter(dialog.Edit5);
        EXPECT_EQ(gainBase, 0.5);
        // The comma, the empty text, a lone dot, two dots and an exponent are all refused whether
        // Enter is pressed or the field is left.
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
        // 0.01 is the lowest gain base the field takes.
        EXPECT_EQ(gainBase, 0.01);
    });
    EXPECT_EQ(Saved().GainBase, 0.01);
}

// Escape closes the dialog as its close button does: what was typed and
// not yet taken stays out of the settings.
TEST_F(SettingsDialog, EscapeClosesItAndWhatWasNotYetTakenStaysOut) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    // A snapshot of the whole block, to compare against after each Escape.
    const ConfigBlock before = form.State->ConfigBlock;
    struct Case {
        const char* field;
        std::function<void(TwCfg&)> type;
    };
    const Case cases[] = {
        {"a timing", [](TwCfg& dialog) { Type(dialog.Edit1, "20"); }},
        {"the gain base", [](TwCfg& dialog) { Type(dialog.Edit5, "0.5"); }},
        {"a keyboard gain",
         [](TwCfg& dialog) {
             dialog.PageControl1->SetActivePage(dialog.TabSheet1);
             ClickCell(dialog.lvdeviceedit, 2, 2);
             // The gain editor of row 2 opens on the keyboard page and gets typed into.
             Type(dialog.DeviceGain, "0.5");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        bool closed = false;
        modal_.AnswerForm([&](TForm& shown) {
            auto& dialog = dynamic_cast<TwCfg&>(shown);
            QApplication::setActiveWindow(dialog.Widget());
            c.type(dialog);
            // Each case opens the dialog anew, types without committing, then presses Escape.
            PressKey(dialog, Qt::Key_Escape);
            closed = !dialog.Visible();
        });
        ClickAt(*form.SpeedButton5, 5, 5);
        EXPECT_TRUE(closed);
        // Nothing typed reached the settings, unlike closing with the close button in
        // WhatIsTypedIsTakenHoweverTheFieldIsLeft.
        EXPECT_EQ(form.State->ConfigBlock, before);
    }
}

TEST_F(SettingsDialog, ColoursComeFromTheColourDialogAndTheButtonsTakeTheirsAtOnce) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        // A cancelled colour dialog leaves the text colour as the settings file gave it.
        modal_.CancelColor();
        ClickAt(*dialog.Image1, 5, 5);
        EXPECT_EQ(c.TextColor, 8536063u);
        // The colour dialog opens on the colour the swatch shows.
        EXPECT_EQ(modal_.Log().back().InitialColor, 8536063u);  // it opens on the swatch's

        modal_.AnswerColor(0x0000FF);
        ClickAt(*dialog.Image3, 5, 5);
        EXPECT_EQ(c.ButtonColor, 0x0000FFu);
        EXPECT_EQ(dialog.Image3->Canvas()->Pixel(5, 5), 0x0000FFu);
        // The button colour is applied at once to the font of all five speed buttons, while the
        // dialog is still open.
        for (TSpeedButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                     form.SpeedButton4, form.SpeedButton5}) {
            EXPECT_EQ(button->Font().Color(), 0x0000FF) << button->Name();
        }
        modal_.AnswerColor(0x123456);
        ClickAt(*dialog.Image9, 5, 5);
        EXPECT_EQ(c.BorderColor, 0x123456u);

        // The check box stores AutoAdjVolume as soon as it changes.
        dialog.CheckBox1->SetChecked(true);
        EXPECT_TRUE(c.AutoAdjVolume);
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.ButtonColor, 0x0000FFu);
    EXPECT_EQ(saved.BorderColor, 0x123456u);
    EXPECT_EQ(saved.TextColor, 8536063u);
    EXPECT_TRUE(saved.AutoAdjVolume);
}

TEST_F(SettingsDialog, BandListsShowTheBandsAndTheirEditorsOpenOverTheClickedCell) {
    WriteSettings("[DeviceFreqBand3]\nFreq=100\nGain=0.5\nLBandMixCount=2\nRBandMixCount=7\n");
    TForm1& form = Start();
    form.Show();
    const ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        TListView* list = dialog.lvdeviceedit;
        dialog.PageControl1->SetActivePage(dialog.TabSheet1);
        // 22 keyboard bands and five columns: Index, Frequency, Gain and the left and right mix
        // counts.
        ASSERT_EQ(list->ItemCount(), 22);
        ASSERT_EQ(list->ColumnCount(), 5);
        EXPECT_EQ(list->ColumnCaption(1), "频率(Frequency)");
        EXPECT_EQ(list->Cell(0, 1), "234Hz");  // bin 20 at 48 kHz
        EXPECT_EQ(list->Cell(0, 2), "0.191666");
        const std::vector<std::string> row3 = {"3", "1172Hz", "0.5", "2", "7"};
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(list->Cell(3, column), row3[column]);
        }
        // 160 display bands; the last one shows a gain of 1.
        EXPECT_EQ(dialog.lvUiFreqEdit->ItemCount(), 160);
        EXPECT_EQ(dialog.lvUiFreqEdit->Cell(159, 2), "1");
        // CbFreq has 2047 items and 771 shows its item index is the bin minus one (bin 100 at item
        // 99). CbLb holds the counts 0 to 30.
        ASSERT_EQ(dialog.CbFreq->Items().Count(), 2047);
        EXPECT_EQ(dialog.CbFreq->Items().Strings(0), "11Hz");
        EXPECT_EQ(dialog.CbLb->Items().Count(), 31);
        EXPECT_EQ(dialog.CbLb->Items().Strings(30), "30");
        // No editor shows until a cell is clicked.
        for (TControl* editor : std::initializer_list<TControl*>{
                 dialog.CbFreq, dialog.CbLb, dialog.CbRb, dialog.DeviceGain, dialog.cbUiFreq,
                 dialog.cbUiLb, dialog.cbUiRb, dialog.UiGainEdit}) {
            EXPECT_FALSE(editor->Visible());
        }

        // The frequency of row 3: its combo over the cell, on its bin.
        ClickCell(list, 3, 1);
        ASSERT_TRUE(dialog.CbFreq->Visible());
        const TRect cell = list->CellRect(3, 1);
        // The combo lies over the clicked cell, at the list's position plus the cell's offset,
        // with the cell's width.
        EXPECT_EQ(dialog.CbFreq->Left(), list->Left() + cell.Left);
        EXPECT_EQ(dialog.CbFreq->Top(), list->Top() + cell.Top);
        EXPECT_EQ(dialog.CbFreq->Width(), cell.Width());
        EXPECT_EQ(dialog.CbFreq->ItemIndex(), 99);
        Pick(dialog.CbFreq, 2046);  // bin 2047, beyond what the loader keeps
        EXPECT_EQ(c.DeviceFreqBand[3].Freq, 2047u);
        EXPECT_EQ(list->Cell(3, 1), "24000Hz");
        // The mix counts: one combo at a time.
        ClickCell(list, 3, 4);
        // Only one editor shows at a time: opening the mix count hides the frequency combo.
        EXPECT_FALSE(dialog.CbFreq->Visible());
        ASSERT_TRUE(dialog.CbRb->Visible());
        EXPECT_EQ(dialog.CbRb->ItemIndex(), 7);
        Pick(dialog.CbRb, 30);
        EXPECT_EQ(c.DeviceFreqBand[3].RBandMixCount, 30u);
        EXPECT_EQ(list->Cell(3, 4), "30");
        // The Index column and the space right of the last column open nothing.
        ClickCell(list, 5, 0);
        EXPECT_TRUE(dialog.CbRb->Visible());
        const TRect last = list->CellRect(5, 4);
        // The click right of the last column is only made when the list is wider than its columns.
        if (last.Right + 5 < list->ClientWidth()) {
            ClickAt(*list, last.Right + 5, (last.Top + last.Bottom) / 2);
            EXPECT_TRUE(dialog.CbRb->Visible());
        }
        // Scrolled sideways, an editor starts at the list's left edge and is
        // narrowed by the part out of view.
        dialog.PageControl1->SetActivePage(dialog.TabSheet2);
        TListView* bars = dialog.lvUiFreqEdit;
        bars->SetWidth(bars->ColumnWidth(0) + bars->ColumnWidth(1) + 200);
        // Scrolls so that half of column 1 lies left of the view, making the cell's Left negative.
        bars->SetHorzScrollPos(bars->ColumnWidth(0) + bars->ColumnWidth(1) / 2);
        const TRect scrolled = bars->CellRect(0, 1);
        ASSERT_LT(scrolled.Left, 0);
        ClickAt(*bars, 5, (scrolled.Top + scrolled.Bottom) / 2);
        ASSERT_TRUE(dialog.cbUiFreq->Visible());
        EXPECT_EQ(dialog.cbUiFreq->Left(), bars->Left());
        // The editor starts at the list's left edge and is as wide as the visible part of the
        // cell, scrolled.Right.
        EXPECT_EQ(dialog.cbUiFreq->Width(), scrolled.Right);
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.DeviceFreqBand[3].RBandMixCount, 30u);
    // Saved unaltered; the loader replaces it at the next start.
    EXPECT_NE(ReadSettings().find("[DeviceFreqBand3]\nFreq=2047"), std::string::npos);
}

TEST_F(SettingsDialog, AKeyboardGainEnteredReachesTheKeyboardWhileTheDialogIsOpen) {
    WriteSettings();
    TestForm1& form = Start();
    form.Show();
    Connect(form);
    HoldWatchdog(form);
    // The loudest byte of keyboard band 0 in the frames that come after a
    // bin-20 tone; those of the ticks before have gone out.
    auto bandByteWithTone = [&] {
        WaitUntilWritten(form);
        const std::size_t before = BandFrames().size();
        Play(Bin20Tone(), 10);
        EXPECT_TRUE(PumpUntil([&] { return BandFrames().size() >= before + 2; }));
        int loudest = 0;
        const auto frames = BandFrames();
        for (std::size_t i = before; i < frames.size(); ++i) {
            loudest = std::max<int>(loudest, frames[i].frame[2]);
        }
        return loudest;
    };
    int before = 0;
    int after = 0;
    WithDialog([&](TwCfg& dialog) {
        dialog.PageControl1->SetActivePage(dialog.TabSheet1);
        // The byte is measured with the band's gain as loaded, before the gain is changed.
        before = bandByteWithTone();
        ClickCell(dialog.lvdeviceedit, 0, 2);
        ASSERT_TRUE(dialog.DeviceGain->Visible());
        EXPECT_EQ(dialog.DeviceGain->Text(), "0.191666");
        // The gain editor opens with its text selected, so typing "1" replaces it.
        QTest::keyClicks(dialog.DeviceGain->Widget(), "1");  // replaces the selected text
        Enter(dialog.DeviceGain);
        // Enter commits the gain, hides the editor and updates the cell.
        EXPECT_FALSE(dialog.DeviceGain->Visible());
        EXPECT_EQ(dialog.lvdeviceedit->Cell(0, 2), "1");
        // The byte is measured again with the dialog still open, so the new gain must already be
        // in effect.
        after = bandByteWithTone();
    });
    // 20 x 0.191666 x ln(1588) = 28, then 20 x 1 x ln(1588) = 147.
    EXPECT_GE(before, 20);
    EXPECT_LE(before, 35);
    EXPECT_GE(after, 130);
    EXPECT_EQ(Saved().DeviceFreqBand[0].Gain, 1.0);
}

TEST_F(SettingsDialog, AGainOutsideItsRangeOrNoNumberIsRefusedAndKeepsTheFocus) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    const ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        dialog.PageControl1->SetActivePage(dialog.TabSheet1);
        // Opens the gain editor of keyboard row 4.
        ClickCell(dialog.lvdeviceedit, 4, 2);
        struct Refused {
            const char* text;
            bool pasted;
        };
        // Typed values just past each end, a gain of 5 and a lone dot, then pasted text the key
        // filter would stop: a comma, the empty text, two dots and an exponent.
        for (const Refused& r :
             {Refused{"0.0005", false}, Refused{"1.5", false}, Refused{"5", false},
              Refused{".", false}, Refused{"0,5", true}, Refused{"", true}, Refused{"0.5.5", true},
              Refused{"1e-1", true}}) {
            SCOPED_TRACE(r.text);
            if (r.pasted) {
                Paste(dialog.DeviceGain, r.text);
            } else {
                Type(dialog.DeviceGain, r.text);
            }
            // The edit shows again the gain the band holds, as its cell does.
            Enter(dialog.DeviceGain);
            EXPECT_EQ(dialog.DeviceGain->Text(), "0.191666");
            EXPECT_EQ(dialog.lvdeviceedit->Cell(4, 2), "0.191666");
            // A refused Enter keeps the editor open and changes neither the band nor its cell.
            EXPECT_TRUE(dialog.DeviceGain->Visible());
            EXPECT_EQ(c.DeviceFreqBand[4].Gain, 0.191666);
            // Leaving it is refused too: the focus comes back.
            Paste(dialog.DeviceGain, r.text);
            Leave(dialog);
            // Leaving a refused gain brings the focus back to the editor.
            EXPECT_TRUE(dialog.DeviceGain->Focused());
            EXPECT_EQ(dialog.DeviceGain->Text(), "0.191666");
            EXPECT_EQ(c.DeviceFreqBand[4].Gain, 0.191666);
        }
        Type(dialog.DeviceGain, "0.5");
        Enter(dialog.DeviceGain);
        EXPECT_EQ(c.DeviceFreqBand[4].Gain, 0.5);
        // The accepted gain reaches both the band and its cell.
        EXPECT_EQ(dialog.lvdeviceedit->Cell(4, 2), "0.5");

        // The display bands take gains up to 200.
        dialog.PageControl1->SetActivePage(dialog.TabSheet2);
        ClickCell(dialog.lvUiFreqEdit, 2, 2);
        Type(dialog.UiGainEdit, "150");
        Enter(dialog.UiGainEdit);
        EXPECT_EQ(c.UIFreqBand[2].Gain, 150.0);
        // The display editor accepts 150 and then hides.
        EXPECT_FALSE(dialog.UiGainEdit->Visible());
    });
    EXPECT_EQ(Saved().UIFreqBand[2].Gain, 150.0);
}

// A gain is stored into the band whose cell its editor was opened on,
// whatever the list's selection became before it was committed.
TEST_F(SettingsDialog, AGainGoesToTheRowItsEditorWasOpenedOn) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    const ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        TListView* list = dialog.lvdeviceedit;
        dialog.PageControl1->SetActivePage(dialog.TabSheet1);
        // A refused gain keeps its edit while a click selects another row.
        ClickCell(list, 3, 2);
        // 5 is out of range, so it is refused.
        Type(dialog.DeviceGain, "5");
        // Clicking row 7 moves the selection, but the refused gain keeps the focus, so no
        // frequency combo opens.
        ClickCell(list, 7, 1);
        EXPECT_EQ(list->ItemIndex(), 7);
        EXPECT_TRUE(dialog.DeviceGain->Focused());
        EXPECT_EQ(dialog.DeviceGain->Text(), "0.191666");
        EXPECT_FALSE(dialog.CbFreq->Visible());
        Type(dialog.DeviceGain, "0.25");
        Enter(dialog.DeviceGain);
        // The gain is stored into band 3, where the editor was opened, and not into band 7, which
        // is now selected.
        EXPECT_EQ(c.DeviceFreqBand[3].Gain, 0.25);
        EXPECT_EQ(c.DeviceFreqBand[7].Gain, 0.191666);
        EXPECT_EQ(list->Cell(3, 2), "0.25");

        // A click below the last row clears the selection and commits.
        ClickCell(list, 5, 2);
        Type(dialog.DeviceGain, "0.75");
        ClickBelowTheRows(list);
        // The click below the rows leaves no row selected, and it commits and hides the editor.
        EXPECT_EQ(list->ItemIndex(), -1);
        EXPECT_FALSE(dialog.DeviceGain->Visible());
        EXPECT_EQ(c.DeviceFreqBand[5].Gain, 0.75);
        // The neighbours of band 5 and both ends of the table keep their gains.
        for (int band : {0, 4, 6, 21}) {
            EXPECT_EQ(c.DeviceFreqBand[band].Gain, 0.191666) << band;
        }
        // A combo picks for its own row too.
        ClickCell(list, 9, 3);
        // The combo is opened on row 9 and the selection is then cleared; the pick still goes to
        // band 9.
        list->SetItemIndex(-1);
        Pick(dialog.CbLb, 12);
        EXPECT_EQ(c.DeviceFreqBand[9].LBandMixCount, 12u);
    });
}

TEST_F(SettingsDialog, TheDisplayListsMenuResetsAColumnOfEveryBar) {
    WriteSettings("[UIFreqBand10]\nFreq=300\nGain=50\nLBandMixCount=3\nRBandMixCount=4\n");
    TForm1& form = Start();
    form.Show();
    const ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        dialog.PageControl1->SetActivePage(dialog.TabSheet2);
        TListView* list = dialog.lvUiFreqEdit;
        const TRect cell = list->CellRect(1, 1);
        // The right-click menu is answered with its first item.
        modal_.AnswerMenu(0);  // "频率默认(Default Frequency)"
        ClickAt(*list, cell.Left + 5, cell.Top + 3, mbRight);
        ASSERT_EQ(modal_.Log().back().What, ScriptedModal::Shown::Menu);
        EXPECT_EQ(modal_.Log().back().ShownMenu, dialog.PopupMenu1);
        ASSERT_EQ(dialog.PopupMenu1->Count(), 4);
        EXPECT_EQ(dialog.PopupMenu1->Items(0)->Caption(), "频率默认(Default Frequency)");
        EXPECT_EQ(dialog.PopupMenu1->Items(3)->Caption(), "右侧混合频段为0(Right Default Zero)");
        // The default frequencies put bar i on bin i + 5: bar 0 on bin 5 and bar 159 on bin 164.
        EXPECT_EQ(c.UIFreqBand[0].Freq, 5u);
        EXPECT_EQ(c.UIFreqBand[159].Freq, 164u);
        EXPECT_EQ(list->Cell(159, 1), FrequencyText(164, form.State->BinWidth));
        // Resetting the frequencies leaves the other columns of bar 10 as the file set them.
        EXPECT_EQ(c.UIFreqBand[10].Gain, 50.0);  // the other columns stay
        dialog.N2->Click();
        EXPECT_EQ(c.UIFreqBand[10].Gain, 1.0);
        EXPECT_EQ(list->Cell(10, 2), "1");
        dialog.N01->Click();
        dialog.N02->Click();
        // After both zeroing items, bar 10 has no mix neighbours on either side.
        EXPECT_EQ(c.UIFreqBand[10].LBandMixCount, 0u);
        EXPECT_EQ(c.UIFreqBand[10].RBandMixCount, 0u);
        EXPECT_EQ(list->Cell(10, 4), "0");
        // The keyboard list has no menu.
        modal_.ClearLog();
        dialog.PageControl1->SetActivePage(dialog.TabSheet1);
        ClickCell(dialog.lvdeviceedit, 1, 1);
        const TRect kb = dialog.lvdeviceedit->CellRect(2, 1);
        ClickAt(*dialog.lvdeviceedit, kb.Left + 5, kb.Top + 3, mbRight);
        // A right click on the keyboard list shows nothing, so the log stays empty.
        EXPECT_TRUE(modal_.Log().empty());
    });
    EXPECT_EQ(Saved().UIFreqBand[159].Freq, 164u);
}

// ----------------------------------------------------------------- look-alike controls

// Each of the nine swatches stores into the colour its row names, and
// every other setting stays as it was.
TEST_F(SettingsDialog, EachSwatchStoresIntoItsOwnColour) {
    TForm1& form = StartShown();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        const struct {
            TImage* swatch;
            std::uint32_t ConfigBlock::*colour;
        } rows[] = {
            {dialog.Image1, &ConfigBlock::TextColor},
            {dialog.Image2, &ConfigBlock::BackgroundColor},
            {dialog.Image3, &ConfigBlock::ButtonColor},
            {dialog.Image4, &ConfigBlock::UvLevelColor},
            {dialog.Image5, &ConfigBlock::SpecColor},
            {dialog.Image6, &ConfigBlock::SpecTopColor},
            {dialog.Image7, &ConfigBlock::GridColor},
            {dialog.Image8, &ConfigBlock::GridTextColor},
            {dialog.Image9, &ConfigBlock::BorderColor},
        };
        // picked goes up by one before each swatch, so the nine swatches get 0x102031 to 0x102039;
        // GridTextColor, the eighth, gets 0x102038.
        std::uint32_t picked = 0x102030;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.swatch->Name());
            // Only the swatch's own colour changes in `expected`, so comparing whole blocks
            // catches a write into any other field.
            ConfigBlock expected = c;
            expected.*row.colour = ++picked;
            modal_.AnswerColor(static_cast<TColor>(picked));
            ClickAt(*row.swatch, 5, 5);
            EXPECT_EQ(c, expected);
            EXPECT_EQ(row.swatch->Canvas()->Pixel(5, 5), picked);
        }
    });
    EXPECT_EQ(Saved().GridTextColor, 0x102038u);
}

// Each timing field stores into its own timing, from the least it takes to
// the most four digits hold; every other setting stays as it was.
TEST_F(SettingsDialog, EachTimingFieldStoresIntoItsOwnTimingOverItsWholeRange) {
    TForm1& form = StartShown();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        const struct {
            TEdit* edit;
            std::uint32_t ConfigBlock::*timing;
            const char* least;
        } rows[] = {
            {dialog.Edit1, &ConfigBlock::SpecUpdateTime, "1"},
            {dialog.Edit2, &ConfigBlock::SpecTopPointStopTime, "0"},
            {dialog.Edit3, &ConfigBlock::SpecTopPointDownStep, "0"},
            {dialog.Edit4, &ConfigBlock::SpecBandDownStep, "0"},
        };
        for (const auto& row : rows) {
            // The update time starts at "1" because 0 is refused for it; each field ends on 37.
            for (const char* text : {row.least, "9999", "37"}) {
                const std::string trace = row.edit->Name() + " " + text;
                SCOPED_TRACE(trace);
                ConfigBlock expected = c;
                expected.*row.timing = static_cast<std::uint32_t>(std::stoul(text));
                Type(row.edit, text);
                Leave(dialog);
                EXPECT_EQ(c, expected);
            }
        }
        // Edit1 was last left at 37, so the timer's interval is 37.
        EXPECT_EQ(form.Timer3->Interval(), 37u);
        // Edit2 was left at 37 while the update time was 37, which gives 37 / 37 = 1 tick.
        EXPECT_EQ(form.State->HoldTicks, 1u);  // 37 / 37
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.SpecUpdateTime, 37u);
    EXPECT_EQ(saved.SpecBandDownStep, 37u);
}

// The editors of a row that is not the first, on either page, store into
// that row's band alone; every other band of both tables stays as it was.
TEST_F(SettingsDialog, EachRowsEditorsStoreIntoItsOwnBand) {
    TForm1& form = StartShown();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        const struct {
            TTabSheet* sheet;
            TListView* list;
            TComboBox* freq;
            TEdit* gain;
            TComboBox* left;
            TComboBox* right;
            BandSetting& (*band)(ConfigBlock&, int);
            int lastRow;
            const char* gainText;
            double gainValue;
        } pages[] = {
            {dialog.TabSheet1, dialog.lvdeviceedit, dialog.CbFreq, dialog.DeviceGain, dialog.CbLb,
             dialog.CbRb, [](ConfigBlock& b, int i) -> BandSetting& { return b.DeviceFreqBand[i]; },
             21, "0.625", 0.625},
            {dialog.TabSheet2, dialog.lvUiFreqEdit, dialog.cbUiFreq, dialog.UiGainEdit,
             dialog.cbUiLb, dialog.cbUiRb,
             [](ConfigBlock& b, int i) -> BandSetting& { return b.UIFreqBand[i]; }, 159, "62.5",
             62.5},
        };
        for (const auto& page : pages) {
            dialog.PageControl1->SetActivePage(page.sheet);
            for (int row : {1, page.lastRow}) {
                const std::string trace = page.list->Name() + " row " + std::to_string(row);
                SCOPED_TRACE(trace);
                ConfigBlock expected = c;
                // Row r is given bin 100 + r, chosen through item bin - 1 of the frequency combo.
                const int bin = 100 + row;
                page.band(expected, row) = {static_cast<std::uint32_t>(bin), page.gainValue, 4, 29};
                // Scrolls the last row into view so that its cells can be clicked.
                page.list->MakeVisible(row);
                ClickCell(page.list, row, 1);
                ASSERT_TRUE(page.freq->Visible());
                Pick(page.freq, bin - 1);
                ClickCell(page.list, row, 2);
                ASSERT_TRUE(page.gain->Visible());
                Type(page.gain, page.gainText);
                Enter(page.gain);
                ClickCell(page.list, row, 3);
                Pick(page.left, 4);
                ClickCell(page.list, row, 4);
                Pick(page.right, 29);
                // The click below the rows hides the last combo, so the row is left as the user
                // would leave it.
                ClickBelowTheRows(page.list);
                EXPECT_EQ(c, expected);
                EXPECT_EQ(page.list->Cell(row, 1), FrequencyText(bin, form.State->BinWidth));
                EXPECT_EQ(page.list->Cell(row, 2), page.gainText);
                EXPECT_EQ(page.list->Cell(row, 3), "4");
                EXPECT_EQ(page.list->Cell(row, 4), "29");
            }
        }
    });
    const ConfigBlock saved = Saved();
    EXPECT_EQ(saved.DeviceFreqBand[21], (BandSetting{121, 0.625, 4, 29}));
    EXPECT_EQ(saved.UIFreqBand[159], (BandSetting{259, 62.5, 4, 29}));
    // The neighbouring bar keeps its value in the file too.
    EXPECT_EQ(saved.UIFreqBand[158], c.UIFreqBand[158]);
}

// ----------------------------------------------------------------- ranges

// The three decimal fields take both ends of their range and refuse what
// lies just past either end, and the largest number that can be typed.
TEST_F(SettingsDialog, EachDecimalFieldTakesBothEndsOfItsRangeAndNothingPast) {
    TForm1& form = StartShown();
    ConfigBlock& c = form.State->ConfigBlock;
    WithDialog([&](TwCfg& dialog) {
        // Makes an opener that switches to `sheet` and opens the gain editor of row 6.
        auto gainCell = [&dialog](TTabSheet* sheet, TListView* list, TEdit* edit) {
            return [&dialog, sheet, list, edit] {
                dialog.PageControl1->SetActivePage(sheet);
                ClickCell(list, 6, 2);
                return edit;
            };
        };
        using Field = double& (*)(ConfigBlock&);
        const struct {
            const char* name;
            std::function<TEdit*()> open;
            Field field;
            const char* lo;
            const char* hi;
            const char* belowLo;
            const char* aboveHi;
        } rows[] = {
            {"keyboard gain", gainCell(dialog.TabSheet1, dialog.lvdeviceedit, dialog.DeviceGain),
             [](ConfigBlock& b) -> double& { return b.DeviceFreqBand[6].Gain; }, "0.001", "1",
             "0.0009", "1.001"},
            {"display gain", gainCell(dialog.TabSheet2, dialog.lvUiFreqEdit, dialog.UiGainEdit),
             [](ConfigBlock& b) -> double& { return b.UIFreqBand[6].Gain; }, "0.1", "200", "0.0999",
             "200.001"},
            {"gain base",
             [&dialog] {
                 dialog.PageControl1->SetActivePage(dialog.TabSheet3);
                 return dialog.Edit5;
             },
             [](ConfigBlock& b) -> double& { return b.GainBase; }, "0.01", "1", "0.0099", "1.001"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            ConfigBlock expected = c;
            for (const char* text : {row.lo, row.hi}) {
                TEdit* edit = row.open();
                Type(edit, text);
                Enter(edit);
                // `expected` follows each accepted value, so the refused ones after it must leave
                // it unchanged.
                row.field(expected) = std::stod(text);
                EXPECT_EQ(c, expected) << text;
            }
            // Besides the values just past each end, a 20-digit number is refused.
            for (const char* text : {row.belowLo, row.aboveHi, "99999999999999999999"}) {
                TEdit* edit = row.open();
                Type(edit, text);
                Enter(edit);
                EXPECT_EQ(c, expected) << text;
                // Back to a value it takes, so that the field can be left.
                Type(edit, row.hi);
                Enter(edit);
            }
        }
    });
}

// ----------------------------------------------------------------- text kept

// What is typed into any field is taken however the field is left: by Tab,
// by a click on another control, by Enter, or by closing the dialog with
// its close button.
TEST_F(SettingsDialog, WhatIsTypedIsTakenHoweverTheFieldIsLeft) {
    TForm1& form = StartShown();
    ConfigBlock& c = form.State->ConfigBlock;
    using Value = double (*)(const ConfigBlock&);
    struct Field {
        const char* name;
        std::function<TEdit*(TwCfg&)> open;
        // Another control to click; null: a cell of the Index column.
        std::function<TControl*(TwCfg&)> elsewhere;
        const char* text;
        Value value;
    };
    // Returns an opener that shows the colour and timing page and hands back the chosen edit.
    auto onPage3 = [](TEdit* TwCfg::*edit) {
        return [edit](TwCfg& dialog) {
            dialog.PageControl1->SetActivePage(dialog.TabSheet3);
            return dialog.*edit;
        };
    };
    // Returns an opener that shows the page and clicks row 5's gain cell, which opens its editor.
    auto inRow5 = [](TTabSheet* TwCfg::*sheet, TListView* TwCfg::*list, TEdit* TwCfg::*edit) {
        return [=](TwCfg& dialog) {
            dialog.PageControl1->SetActivePage(dialog.*sheet);
            ClickCell(dialog.*list, 5, 2);
            return dialog.*edit;
        };
    };
    // Returns a getter of another control to click, for the fields on the timing page.
    auto control = [](auto TwCfg::*member) {
        return [member](TwCfg& dialog) -> TControl* { return dialog.*member; };
    };
    const Field fields[] = {
        {"Edit1", onPage3(&TwCfg::Edit1), control(&TwCfg::Edit5), "12",
         [](const ConfigBlock& b) -> double { return b.SpecUpdateTime; }},
        {"Edit2", onPage3(&TwCfg::Edit2), control(&TwCfg::Edit1), "345",
         [](const ConfigBlock& b) -> double { return b.SpecTopPointStopTime; }},
        {"Edit3", onPage3(&TwCfg::Edit3), control(&TwCfg::Edit1), "6",
         [](const ConfigBlock& b) -> double { return b.SpecTopPointDownStep; }},
        {"Edit4", onPage3(&TwCfg::Edit4), control(&TwCfg::Edit1), "7",
         [](const ConfigBlock& b) -> double { return b.SpecBandDownStep; }},
        {"Edit5", onPage3(&TwCfg::Edit5), control(&TwCfg::Edit1), "0.5",
         [](const ConfigBlock& b) { return b.GainBase; }},
        {"DeviceGain", inRow5(&TwCfg::TabSheet1, &TwCfg::lvdeviceedit, &TwCfg::DeviceGain), nullptr,
         "0.5", [](const ConfigBlock& b) { return b.DeviceFreqBand[5].Gain; }},
        {"UiGainEdit", inRow5(&TwCfg::TabSheet2, &TwCfg::lvUiFreqEdit, &TwCfg::UiGainEdit), nullptr,
         "50", [](const ConfigBlock& b) { return b.UIFreqBand[5].Gain; }},
    };
    enum Way { kTab, kClick, kEnter, kClose };
    const char* const wayNames[] = {"Tab", "a click elsewhere", "Enter", "the close button"};
    const ConfigBlock original = c;
    for (Way way : {kTab, kClick, kEnter, kClose}) {
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(field.name) + " left by " + wayNames[way]);
            // Each round starts from the original block, so an earlier round's value cannot make
            // this one pass.
            c = original;
            WithDialog([&](TwCfg& dialog) {
                TEdit* edit = field.open(dialog);
                Type(edit, field.text);
                switch (way) {
                    case kTab:
                        QTest::keyClick(edit->Widget(), Qt::Key_Tab);
                        break;
                    case kClick:
                        if (field.elsewhere) {
                            ClickMovingTheFocus(*field.elsewhere(dialog), 5, 5);
                        } else {
                            // For the gain editors, the click falls on the Index column of row 8,
                            // which opens no other editor.
                            TListView* list = dialog.PageControl1->ActivePage() == dialog.TabSheet1
                                                  ? dialog.lvdeviceedit
                                                  : dialog.lvUiFreqEdit;
                            const TRect cell = list->CellRect(8, 0);
                            ClickMovingTheFocus(*list, cell.Left + 5, cell.Top + 3);
                        }
                        break;
                    case kEnter:
                        Enter(edit);
                        break;
                    case kClose:
                        break;  // WithDialog closes it
                }
                // With the close button, the value can only be checked after WithDialog has closed
                // the dialog.
                if (way != kClose) {
                    EXPECT_EQ(field.value(c), std::stod(field.text));
                }
            });
            EXPECT_EQ(field.value(c), std::stod(field.text));
            // The value taken must also be in the saved file.
            EXPECT_EQ(field.value(Saved()), std::stod(field.text));
        }
    }
}

// ----------------------------------------------------------------- effects

// Following the system volume, from the settings file at start and from
// the check box while the dialog is open, scales what is captured.
TEST_F(SettingsDialog, FollowingTheSystemVolumeReachesTheCapture) {
    // 2048 frames of constant 200, so the newest window sample shows the level directly.
    const std::vector<std::uint8_t> loud = audio::ConstantFrames(200, 200, 2048);
    // The newest sample that reached the transform, at half volume.
    auto captured = [&] {
        Play(loud, 2);
        return int{form_->State->SampleWindow.back()};
    };
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        // A source at half volume: following the system volume scales 200 to 100.
        source_ = std::make_shared<audio::GeneratedSource>(kRate, 0.5f);
        TForm1& form = StartShown(std::string("AutoAdjVolume=") + (stored ? "1" : "0") + "\n");
        EXPECT_EQ(captured(), stored ? 100 : 200);
        WithDialog([&](TwCfg& dialog) {
            ASSERT_EQ(dialog.CheckBox1->Checked(), stored);
            // The check box is switched to the other state and then back, and the capture follows
            // each click while the dialog is open.
            for (bool follow : {!stored, stored}) {
                ClickAt(*dialog.CheckBox1, dialog.CheckBox1->Width() - 8,
                        dialog.CheckBox1->Height() / 2);
                ASSERT_EQ(dialog.CheckBox1->Checked(), follow);
                EXPECT_EQ(form.State->ConfigBlock.AutoAdjVolume, follow);
                EXPECT_EQ(captured(), follow ? 100 : 200);
            }
        });
        // After the two clicks the box is back at the file's value, and that value is what is
        // saved.
        EXPECT_EQ(Saved().AutoAdjVolume, stored);
    }
}

}  // namespace

// Modal boxes, dialogs and popup menus: posted messages and timers go on while they are
// open, and the answerer stands in for them in tests.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "KeyPresses.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/ScriptedModal.h"
#include "vcl/StdCtrls.h"
#include "win/MessageWindow.h"
#include "win/Messages.h"

namespace {

// A message number above WM_USER, used only to tell whether a posted message reached a Probe.
constexpr std::uint32_t WM_PROBE = WM_USER + 7;

// A form that counts each WM_PROBE reaching its Dispatch and then passes every message on to
// TForm's handling.
class Probe : public TForm {
public:
    Probe() : TForm(nullptr) {}
    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_PROBE) {
            ++received;
        }
        TForm::Dispatch(message);
    }
    int received = 0;
};

// Runs `check` and then closes whatever modal window is open, once one is.
void WhenModalIsOpen(std::function<void(QWidget*)> check) {
    // Polls every 5 ms, because the call that opens a modal window does not return until it
    // closes. The check runs inside that window's event loop, so it has to close the window
    // itself, or the waiting call never returns. The timer has no parent; deleteLater frees it
    // after check has run once.
    auto* poll = new QTimer();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing modal yet: keep polling.
        if (modal == nullptr) {
            return;
        }
        // Stopped before check runs, so the event loops check may spin cannot fire this slot again
        // and run check twice.
        poll->stop();
        check(modal);
        poll->deleteLater();
    });
    poll->start();
}

}  // namespace

TEST(Modal, AMessageBoxKeepsHandlingPostedMessagesAndTimers) {
    Probe window;
    auto* timer = new TTimer(&window);
    // A 1 ms timer owned by the probe window.
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    int receivedWhileOpen = -1;
    int ticksWhileOpen = -1;
    WhenModalIsOpen([&](QWidget* modal) {
        // Posts from inside the box's loop. The wait ends only when the message has been
        // dispatched and at least one tick has arrived, so both were handled while the box was
        // open.
        PostMessage(window.Handle(), WM_PROBE, 0, 0);
        const int ticksBefore = ticks;
        while (window.received == 0 || ticks == ticksBefore) {
            WaitAndProcessMessages();
        }
        receivedWhileOpen = window.received;
        ticksWhileOpen = ticks - ticksBefore;
        // Clicking Yes closes the box, and that is the IDYES that MessageBox returns.
        static_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    const int answer = MessageBox("Continue?", "Question", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(receivedWhileOpen, 1);
    EXPECT_GT(ticksWhileOpen, 0);
}

TEST(Modal, AModalFormRunsUntilItsModalResultIsSet) {
    Probe window;
    TForm dialog(&window);
    auto* ok = new TButton(&dialog);
    ok->SetBounds(10, 10, 80, 24);
    // Setting ModalResult is what ends ShowModal.
    ok->OnClick = [&](TObject*) { dialog.SetModalResult(mrOk); };
    int receivedWhileOpen = -1;
    WhenModalIsOpen([&](QWidget*) {
        PostMessage(window.Handle(), WM_PROBE, 0, 0);
        while (window.received == 0) {
            WaitAndProcessMessages();
        }
        receivedWhileOpen = window.received;
        ClickAt(*ok, 5, 5);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(receivedWhileOpen, 1);
    EXPECT_FALSE(dialog.Visible());

    // Closing it instead answers Cancel.
    WhenModalIsOpen([&](QWidget*) { dialog.Close(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST(Modal, TheAnswererRecordsWhatWasShownAndAnswersIt) {
    // Within its scope, each box, dialog, form and menu is logged and answered from what the
    // Answer calls queued, in order, without a real window.
    ScriptedModal modal;
    Application->SetTitle("Keyvane");

    ShowMessage("Saved.");
    modal.AnswerBox(IDYES);
    EXPECT_EQ(MessageBox("Restore?", "System", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Nothing queued: a Yes/No box answers IDNO.
    EXPECT_EQ(MessageBox("Again?", "System", MB_YESNO), IDNO);  // nothing scripted: No

    TForm owner(nullptr);
    TOpenDialog open(&owner);
    open.Title = "Select a Orv Firmware File...";
    // The filter alternates descriptions and patterns separated by "|"; the log shows it split
    // into two filters.
    open.Filter = "Firmware File(*.orv)|*.orv|All file(*.*)|*.*";
    open.Options = ofFileMustExist | ofPathMustExist;
    modal.AnswerFile("/tmp/a.orv");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/a.orv");
    // An unanswered file request is a cancel, and FileName keeps the earlier name.
    EXPECT_FALSE(open.Execute());  // nothing scripted: cancelled, the name stays
    EXPECT_EQ(open.FileName, "/tmp/a.orv");

    TColorDialog colors(&owner);
    colors.Color = clRed;
    modal.AnswerColor(clBlue);
    EXPECT_TRUE(colors.Execute());
    EXPECT_EQ(colors.Color, clBlue);
    // A queued cancel: Execute gives false and Color stays blue.
    modal.CancelColor();
    EXPECT_FALSE(colors.Execute());
    EXPECT_EQ(colors.Color, clBlue);

    TForm dialog(&owner);
    dialog.SetCaption("Choice a Num");
    dialog.SetClientSize(100, 60);
    auto* button = new TButton(&dialog);
    button->SetBounds(10, 10, 32, 32);
    button->OnClick = [&](TObject*) { dialog.SetModalResult(mrOk); };
    // The callback runs with the form shown; the click sets mrOk and ends it.
    modal.AnswerForm([&](TForm& shown) {
        EXPECT_TRUE(shown.Visible());
        ClickAt(*button, 16, 16);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);  // nothing scripted

    const auto& log = modal.Log();
    // Nine entries in order: boxes 0 to 2, file requests 3 and 4, colour requests 5 and 6, forms 7
    // and 8.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(modal.BoxTexts(), (std::vector<std::string>{"Saved.", "Restore?", "Again?"}));
    EXPECT_EQ(log[0].BoxRequest.Caption, "Keyvane");
    EXPECT_EQ(log[1].BoxRequest.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[3].What, ScriptedModal::Shown::File);
    EXPECT_EQ(log[3].FileRequest.Title, "Select a Orv Firmware File...");
    ASSERT_EQ(log[3].FileRequest.Filters.size(), 2u);
    EXPECT_EQ(log[3].FileRequest.Filters[0].Description, "Firmware File(*.orv)");
    EXPECT_EQ(log[3].FileRequest.Filters[0].Pattern, "*.orv");
    EXPECT_EQ(log[3].FileRequest.Filters[1].Pattern, "*.*");
    EXPECT_TRUE(log[3].FileRequest.FileMustExist);
    // The log keeps the colour the dialog opened with, red, not the answer.
    EXPECT_EQ(log[5].InitialColor, clRed);
    EXPECT_EQ(log[7].What, ScriptedModal::Shown::Form);
    EXPECT_EQ(log[7].FormCaption, "Choice a Num");
    Application->SetTitle("");
}

TEST(Modal, TheAnswererLetsPostedMessagesThroughWhileABoxIsShown) {
    ScriptedModal modal;
    Probe window;
    // Posted before the box opens; the WhileShown callback runs while it is shown and finds the
    // message already dispatched.
    PostMessage(window.Handle(), WM_PROBE, 0, 0);
    int receivedWhileShown = -1;
    modal.WhileShown([&] { receivedWhileShown = window.received; });
    ShowMessage("x");
    EXPECT_EQ(receivedWhileShown, 1);
}

TEST(Modal, APopupMenuIsAnsweredLikeABoxAndRunsTheChosenItem) {
    ScriptedModal modal;
    TForm owner(nullptr);
    TPopupMenu menu(&owner);
    std::vector<int> clicked;
    for (const char* caption : {"Clear", "-", "Clear all"}) {
        TMenuItem* item = menu.Add(caption);
        // Each item's tag is its index, 0 to 2, the separator included.
        item->SetTag(menu.Count() - 1);
        item->OnClick = [&clicked](TObject* sender) {
            clicked.push_back(static_cast<TMenuItem*>(sender)->Tag());
        };
    }
    // Chooses index 2, "Clear all", whose handler pushes 2.
    modal.AnswerMenu(2);
    menu.Popup(120, 80);
    menu.Popup(5, 6);  // nothing scripted: closed without a choice
    // Item 0 is disabled and then chosen, and its handler does not run, so only 2 is recorded.
    menu.Items(0)->SetEnabled(false);
    modal.AnswerMenu(0);
    menu.Popup(5, 6);
    EXPECT_EQ(clicked, std::vector<int>{2});

    // "-" is a separator, a plain line.
    const QList<QAction*> actions = menu.Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[1]->text().isEmpty());
    EXPECT_EQ(menu.Items(1)->Caption(), "-");
    EXPECT_EQ(actions[2]->text().toStdString(), "Clear all");

    const auto& log = modal.Log();
    // One log entry per Popup, three in all; each holds the menu and the point it was shown at.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].What, ScriptedModal::Shown::Menu);
    EXPECT_EQ(log[0].ShownMenu, &menu);
    EXPECT_EQ(log[0].MenuAt.X, 120);
    EXPECT_EQ(log[0].MenuAt.Y, 80);
}
namespace {

TEST(Modal, ABoxShownOnceAtATimeDropsARepeatWhileItIsOpen) {
    ScriptedModal modal;
    bool repeatShown = true;
    bool otherShown = false;
    // Runs while the first "write failed" box is open: the same text is refused (false) and a
    // different text is shown.
    modal.WhileShown([&] {
        repeatShown = ShowMessageOnce("write failed");  // the same box: dropped
        otherShown = ShowMessageOnce("versions do not fit");
    });
    EXPECT_TRUE(ShowMessageOnce("write failed"));
    EXPECT_FALSE(repeatShown);
    EXPECT_TRUE(otherShown);
    // The first box has closed, so the same text may open again.
    EXPECT_TRUE(ShowMessageOnce("write failed"));  // closed: it may open again
    EXPECT_EQ(modal.BoxTexts(),
              (std::vector<std::string>{"write failed", "versions do not fit", "write failed"}));
    // Each entry lists the texts still open when it was shown: the second box saw "write failed"
    // and the third saw none.
    EXPECT_EQ(modal.Log()[1].OpenBoxes, std::vector<std::string>{"write failed"});
    EXPECT_TRUE(modal.Log()[2].OpenBoxes.empty());
}

}  // namespace

namespace {

// Enter takes a box's default button, Escape and the window's close button
// its way out; in Qt's boxes and the scripted ones alike, so that a test
// that answers with a key gets what the user gets.
TEST(Modal, BoxesAnswerEnterEscapeAndTheCloseButton) {
    // Per set of flags, the answer Enter gives and the one Escape gives.
    struct Case {
        unsigned flags;
        int enter;
        int escape;  // also the close button's and an unanswered scripted box's
    };
    // MB_DEFBUTTON2 moves Enter to the second button. Escape gives Cancel where there is one, OK
    // for a lone OK and No for Yes/No.
    const Case cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL, IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES, IDNO},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING, IDNO, IDNO},
        {MB_YESNOCANCEL, IDYES, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO, IDCANCEL},
    };
    enum Action { Enter, Escape, CloseButton };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        for (Action action : {Enter, Escape, CloseButton}) {
            SCOPED_TRACE(action);
            // The real Qt box is opened three times per case, answered by Enter, by Escape and by
            // closing the window.
            WhenModalIsOpen([action](QWidget* box) {
                if (action == CloseButton) {
                    box->close();
                } else {
                    PressKey(box, action == Enter ? Qt::Key_Return : Qt::Key_Escape);
                }
            });
            EXPECT_EQ(MessageBox("Go on?", "Warning", c.flags),
                      action == Enter ? c.enter : c.escape);
        }
        // The scripted box is answered by Enter, then by Escape. The third, with nothing queued,
        // must give the Escape answer.
        ScriptedModal modal;
        modal.AnswerBoxWithKey(BoxKey::Enter);
        modal.AnswerBoxWithKey(BoxKey::Escape);
        EXPECT_EQ(MessageBox("Go on?", "Warning", c.flags), c.enter);
        EXPECT_EQ(MessageBox("Go on?", "Warning", c.flags), c.escape);
        EXPECT_EQ(MessageBox("Go on?", "Warning", c.flags), c.escape);
    }
}

// Escape reaches the form through a control that does not take it and
// closes the form as its close button does, when it is shown modally, in
// the program's own modal loop and the scripted one; a window that is not
// modal stays.
TEST(Modal, EscapeClosesAModalFormOnly) {
    // The edit takes the focus, so Escape goes through a control before reaching the form.
    TForm dialog(nullptr);
    auto* edit = new TEdit(&dialog);
    edit->SetBounds(10, 10, 80, 24);
    int closes = 0;
    dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    WhenModalIsOpen([&](QWidget*) {
        edit->SetFocus();
        PressKey(dialog, Qt::Key_Escape);
    });
    // Escape ended the real modal loop with mrCancel and ran OnClose once.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(closes, 1);
    {
        // The same in the scripted loop: the form is already hidden while the callback runs.
        ScriptedModal modal;
        modal.AnswerForm([&](TForm& shown) {
            edit->SetFocus();
            PressKey(shown, Qt::Key_Escape);
            EXPECT_FALSE(shown.Visible());
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
        EXPECT_EQ(closes, 2);
    }
    // Shown without being modal: Escape leaves it visible and does not run OnClose.
    dialog.Show();
    edit->SetFocus();
    PressKey(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(closes, 2);
}

// The colour dialog, Qt's own, changes nothing when Escape closes it.
TEST(Modal, EscapeCancelsTheColourDialog) {
    TForm owner(nullptr);
    TColorDialog dialog(&owner);
    dialog.Color = clRed;
    // Qt's own colour dialog, closed by Escape: Execute gives false and Color stays red.
    WhenModalIsOpen([](QWidget* shown) { PressKey(shown, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color, clRed);
}

}  // namespace

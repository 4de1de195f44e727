// The window's own handling: hiding into the notification area and coming
// back from the icon or its menu, the keyboard going on meanwhile, the
// desktop without a notification area, and dragging the borderless window.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "GlowvaneFixture.h"
#include "ScriptedTray.h"
#include "vcl/Mouse.h"

namespace {

class WindowHandling : public GlowvaneFixture {
protected:
    // A started, shown and connected window with a picture drawn.
    TestForm1& Ready() {
        WriteSettings();
        TestForm1& form = Start();
        form.Show();
        Connect(form);
        HoldWatchdog(form);
        Play(Bin20Tone(), 10);
        return form;
    }
    int Effect() {
        return sim_->WithModel([](kbdsim::KeyboardModel& m) { return m.Music().Effect(); });
    }
};

TEST_F(WindowHandling, HidesIntoTheNotificationAreaAndComesBackOnALeftClick) {
    ScriptedTray tray;
    TestForm1& form = Ready();
    ClickAt(*form.SpeedButton3, 5, 5);  // Min To TrayIcon
    ASSERT_EQ(tray.Count(), 1);
    const NotifyIconData& icon = tray.Icon();
    EXPECT_EQ(icon.Window, form.Handle());
    EXPECT_EQ(icon.Id, 0u);
    EXPECT_EQ(icon.CallbackMessage, 1234u);
    EXPECT_EQ(icon.Tip, "Q7-ORV Music Spectrum V1.0 Beta");
    EXPECT_EQ(icon.Menu, form.PopMenu1);  // the notification area opens it
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Widget()->isVisible());
    EXPECT_EQ(form.State->HiddenToTray, 1);

    // Nothing is drawn while hidden; the keyboard still gets its bands.
    // Counted once the writer has sent the reports of the ticks before.
    const std::uint64_t drawn = form.State->BackBuffer->ChangeCount();
    WaitUntilWritten(form);
    const std::size_t frames = BandFrames().size();
    Play(Bin20Tone(), 10);
    EXPECT_TRUE(PumpUntil([&] { return BandFrames().size() >= frames + 3; }));
    EXPECT_EQ(form.State->BackBuffer->ChangeCount(), drawn);
    const auto all = BandFrames();
    EXPECT_TRUE(std::all_of(all.begin() + frames, all.end(),
                            [](const kbdsim::BandFrame& f) { return f.frame[2] != 0; }));

    // Moves, double clicks and the second callback message do nothing.
    tray.Mouse(0x0200);  // WM_MOUSEMOVE
    tray.Mouse(WM_LBUTTONDBLCLK);
    PostMessage(form.Handle(), WM_TRAY_ICON_ALT, 0, WM_LBUTTONUP);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(form.Visible());

    // A notification area that reports the right click leaves the menu to
    // the window, which opens it at the mouse.
    SetCursorPosOverride(TPoint{600, 400});
    modal_.AnswerMenu(-1);
    tray.Mouse(WM_RBUTTONUP);
    ASSERT_TRUE(PumpUntil([&] { return !modal_.Log().empty(); }));
    EXPECT_EQ(modal_.Log().back().ShownMenu, form.PopMenu1);
    EXPECT_EQ(modal_.Log().back().MenuAt.X, 600);
    EXPECT_EQ(modal_.Log().back().MenuAt.Y, 400);
    SetCursorPosOverride(std::nullopt);
    EXPECT_FALSE(form.Visible());

    tray.Mouse(WM_LBUTTONUP);
    ASSERT_TRUE(PumpUntil([&] { return form.Visible(); }));
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_EQ(tray.Count(), 0);
    EXPECT_EQ(form.State->HiddenToTray, 0);
    // Pictures are drawn again: a louder tone raises the bars. (The same
    // tone could leave every bar and mark where it stood before hiding.)
    Play(Bin20Tone(1.0), 2);
    EXPECT_GT(form.State->BackBuffer->ChangeCount(), drawn);
}

TEST_F(WindowHandling, TheIconsMenuWorksWhileHidden) {
    ScriptedTray tray;
    TestForm1& form = Ready();
    form.SpeedButton3->Click();
    ASSERT_EQ(tray.Count(), 1);

    const int effect = Effect();
    ASSERT_TRUE(tray.Choose("Next"));
    EXPECT_TRUE(PumpUntil([&] { return Effect() != effect; }));
    ASSERT_TRUE(tray.Choose("Previous"));
    EXPECT_TRUE(PumpUntil([&] { return Effect() == effect; }));
    ASSERT_TRUE(tray.Choose("Stop"));
    EXPECT_FALSE(form.Timer2->Enabled());
    ASSERT_TRUE(tray.Choose("Start"));
    EXPECT_TRUE(form.Timer2->Enabled());
    ASSERT_TRUE(tray.Choose("Show Window"));
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(tray.Count(), 0);

    form.SpeedButton3->Click();
    ASSERT_EQ(tray.Count(), 1);
    ASSERT_TRUE(tray.Choose("Exit"));
    EXPECT_EQ(form.Closing, 1);
    EXPECT_EQ(tray.Count(), 0);
}

// Clicks on the icon that are still queued when the window closes: neither
// the menu nor the window comes back.
TEST_F(WindowHandling, IconClicksQueuedAtTheCloseOpenNothing) {
    ScriptedTray tray;
    TestForm1& form = Ready();
    form.SpeedButton3->Click();
    ASSERT_EQ(tray.Count(), 1);
    modal_.ClearLog();
    PostMessage(form.Handle(), WM_TRAY_ICON, 0, WM_RBUTTONUP);
    PostMessage(form.Handle(), WM_TRAY_ICON, 0, WM_LBUTTONUP);
    form.Exit1Click(form.Exit1);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(modal_.Log().empty());
    EXPECT_FALSE(form.Widget()->isVisible());
    EXPECT_EQ(tray.Count(), 0);
}

// A desktop without a notification area would never show the icon, and the
// hidden window could not be reached again.
TEST_F(WindowHandling, WithoutANotificationAreaTheWindowIsMinimisedInstead) {
    ScriptedTray tray(false);
    TestForm1& form = Ready();
    ClickAt(*form.SpeedButton3, 5, 5);
    EXPECT_EQ(tray.Calls(), 0);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.WindowState(), wsMinimized);
    EXPECT_EQ(form.State->HiddenToTray, 0);
}

void Mouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
           Qt::MouseButtons held) {
    const QPointF local(x, y);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(WindowHandling, TheLeftButtonDragsTheWindowByItsSpectrum) {
    WriteSettings();
    TestForm1& form = Start();
    form.Show();
    struct Case {
        const char* what;
        Qt::MouseButton button;
        bool onButton;
        bool moves;
    };
    for (const Case& c :
         {Case{"left", Qt::LeftButton, false, true}, Case{"right", Qt::RightButton, false, false},
          Case{"middle", Qt::MiddleButton, false, false},
          Case{"left on Config", Qt::LeftButton, true, false}}) {
        SCOPED_TRACE(c.what);
        form.SetBounds(300, 200, form.Width(), form.Height());
        QWidget* target = c.onButton ? form.SpeedButton5->Widget() : form.pb1->Widget();
        // Each move is seen where the window has already followed the last.
        Mouse(target, QEvent::MouseButtonPress, 10, 10, c.button, c.button);
        Mouse(target, QEvent::MouseMove, 40, 5, Qt::NoButton, c.button);
        const int dx = c.moves ? 30 : 0;
        const int dy = c.moves ? -5 : 0;
        Mouse(target, QEvent::MouseMove, 12, 30, Qt::NoButton, c.button);
        Mouse(target, QEvent::MouseButtonRelease, 12, 30, c.button, Qt::NoButton);
        Mouse(target, QEvent::MouseMove, 50, 50, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(form.Left(), 300 + dx + (c.moves ? 2 : 0));
        EXPECT_EQ(form.Top(), 200 + dy + (c.moves ? 20 : 0));
    }
}

}  // namespace

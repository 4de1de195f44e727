// The notification-area icon on a real X server (scripts/x-session.sh), with
// Qt's own service: hidden and brought back where the desktop has a
// notification area, minimised and still there where it has none.
#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "GlowvaneFixture.h"
#include "GlowvaneIcon.h"
#include "vcl/TrayIcon.h"

namespace {

class WindowOnX : public GlowvaneFixture {
protected:
    void SetUp() override {
        const char* session = std::getenv("KV_X_SESSION");
        if (session == nullptr || *session == '\0') {
            GTEST_SKIP() << "no virtual X display (scripts/x-session.sh)";
        }
        tray_ =
            std::string(std::getenv("KV_X_TRAY") != nullptr ? std::getenv("KV_X_TRAY") : "") == "1";
        GlowvaneFixture::SetUp();
        WriteSettings();
        const std::unique_ptr<TBitmap> icon = DrawGlowvaneIcon(32);
        Application->SetIcon({icon.get()});
    }
    bool Exposed(TForm1& form) {
        return PumpUntil([&] {
            return form.Widget()->windowHandle() != nullptr &&
                   form.Widget()->windowHandle()->isExposed();
        });
    }
    bool tray_ = false;
};

TEST_F(WindowOnX, WithANotificationAreaTheWindowHidesThereAndComesBack) {
    if (!tray_) {
        GTEST_SKIP() << "runs with the notification area";
    }
    // The notification area announces itself once it is up.
    ASSERT_TRUE(PumpUntil([] { return NotificationAreaAvailable(); }));
    TestForm1& form = Start();
    form.Show();
    ASSERT_TRUE(Exposed(form));

    ClickAt(*form.SpeedButton3, 5, 5);
    EXPECT_FALSE(form.Widget()->isVisible());
    EXPECT_EQ(form.State->HiddenToTray, 1);
    const auto icons = qApp->findChildren<QSystemTrayIcon*>();
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons.front()->toolTip(), "Q7-ORV Music Spectrum V1.0 Beta");
    EXPECT_EQ(icons.front()->contextMenu(), form.PopMenu1->Menu());
    EXPECT_FALSE(icons.front()->icon().isNull());

    // A left click on the icon, as the notification area reports it.
    emit icons.front()->activated(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(PumpUntil([&] { return form.State->HiddenToTray == 0; }));
    EXPECT_TRUE(Exposed(form));
    EXPECT_TRUE(qApp->findChildren<QSystemTrayIcon*>().empty());
}

TEST_F(WindowOnX, WithoutANotificationAreaTheWindowStaysReachable) {
    if (tray_) {
        GTEST_SKIP() << "runs without the notification area";
    }
    EXPECT_FALSE(NotificationAreaAvailable());
    TestForm1& form = Start();
    form.Show();
    ASSERT_TRUE(Exposed(form));
    ClickAt(*form.SpeedButton3, 5, 5);
    EXPECT_EQ(form.State->HiddenToTray, 0);
    EXPECT_TRUE(qApp->findChildren<QSystemTrayIcon*>().empty());
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_EQ(form.WindowState(), wsMinimized);
}

}  // namespace

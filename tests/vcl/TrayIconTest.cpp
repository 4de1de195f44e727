// The notification-area icon through Qt's QSystemTrayIcon: one icon per
// window and id, its tip and menu, and the mouse on it posted to the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <vector>

#include "PumpUntil.h"
#include "vcl/Menus.h"
#include "vcl/TrayIcon.h"
#include "win/MessageWindow.h"

namespace {

// A message number in the user range that RecordingWindow picks out from other traffic.
constexpr std::uint32_t kCallback = WM_USER + 210;

class RecordingWindow : public MessageWindow {
public:
    // Records the LParam of each callback message, which is the mouse message the icon reports,
    // then passes the message on.
    void Dispatch(TMessage& message) override {
        if (message.Msg == kCallback) {
            mouse.push_back(static_cast<std::uint32_t>(message.LParam));
        }
        MessageWindow::Dispatch(message);
    }
    std::vector<std::uint32_t> mouse;
};

QSystemTrayIcon* TheIcon() {
    const auto icons = qApp->findChildren<QSystemTrayIcon*>();
    // Returns null unless exactly one icon exists, so both a missing icon and a leftover one fail
    // the test.
    return icons.size() == 1 ? icons.front() : nullptr;
}

TEST(TrayIconTest, AnIconIsAddedChangedReportsTheMouseAndIsRemoved) {
    RecordingWindow window;
    TPopupMenu menu(nullptr);
    int shows = 0;
    menu.Add("Show")->OnClick = [&](TObject*) { ++shows; };
    NotifyIconData data;
    data.Window = window.Handle();
    data.CallbackMessage = kCallback;
    data.Tip = "Tip";
    data.Menu = &menu;

    // Modifying before any add fails, and a second add for the same window and id fails too.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, data));  // nothing to change yet
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, data));
    QSystemTrayIcon* icon = TheIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), "Tip");
    // The popup menu's Qt menu becomes the icon's context menu.
    EXPECT_EQ(icon->contextMenu(), menu.Menu());
    // The notification area opens the menu; the chosen item's handler runs once.
    icon->contextMenu()->actions().front()->trigger();
    EXPECT_EQ(shows, 1);

    // With a menu of its own, a right click is the notification area's.
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context,
                        QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick}) {
        emit icon->activated(reason);
    }
    // Without one, the window opens its menu itself.
    data.Tip = "Other";
    data.Menu = nullptr;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, data));
    EXPECT_EQ(icon->toolTip(), "Other");
    EXPECT_EQ(icon->contextMenu(), nullptr);
    // Once the menu is cleared, Context posts WM_RBUTTONUP, the last of the four expected
    // messages.
    emit icon->activated(QSystemTrayIcon::Context);
    const std::vector<std::uint32_t> expected = {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MBUTTONUP,
                                                 WM_RBUTTONUP};
    // The mouse messages are posted rather than dispatched at once, so the event loop is pumped
    // until all four have arrived.
    EXPECT_TRUE(PumpUntil([&] { return window.mouse.size() >= expected.size(); }));
    EXPECT_EQ(window.mouse, expected);

    NotifyIconData remove;
    remove.Window = window.Handle();
    // Deleting needs only the window and the default id; a second delete finds nothing and fails.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, remove));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, remove));
    EXPECT_TRUE(qApp->findChildren<QSystemTrayIcon*>().empty());
}

// Two windows with ids 0 and 1 give four separate icons, and each delete removes only its own.
TEST(TrayIconTest, EachWindowAndIdHasItsOwnIcon) {
    RecordingWindow a;
    RecordingWindow b;
    NotifyIconData data;
    data.CallbackMessage = kCallback;
    for (WindowHandle window : {a.Handle(), b.Handle()}) {
        for (unsigned id : {0u, 1u}) {
            data.Window = window;
            data.Id = id;
            EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, data));
        }
    }
    EXPECT_EQ(qApp->findChildren<QSystemTrayIcon*>().size(), 4);
    for (WindowHandle window : {a.Handle(), b.Handle()}) {
        for (unsigned id : {0u, 1u}) {
            data.Window = window;
            data.Id = id;
            EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, data));
        }
    }
    EXPECT_TRUE(qApp->findChildren<QSystemTrayIcon*>().empty());
}

}  // namespace

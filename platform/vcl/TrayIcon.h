#pragma once
// The notification-area icon, as the shell's notify-icon call offers it: an
// icon is known by its window and id, shows the application's icon and a tip,
// and reports the mouse on it by posting the window its callback message with
// the mouse message in lParam.
//
// Desktops differ: D-Bus notification areas (KDE, GNOME with the
// AppIndicator extension, Wayland) open an icon's menu themselves and report
// no right click, and some desktops (GNOME without the extension, a bare X
// server) have no notification area at all. So the icon is handed its menu,
// which the notification area opens; a right click is reported only for an
// icon without one. A program that hides into the notification area asks
// first whether there is one.
//
// Everything goes through one replaceable service: QSystemTrayIcon in the
// programs, a recording stand-in in tests.

#include <cstdint>
#include <string>

#include "win/Messages.h"

class TPopupMenu;

// Mouse messages as an icon reports them in lParam.
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;

enum NotifyIconCommand : unsigned { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };

struct NotifyIconData {
    WindowHandle Window = 0;
    unsigned Id = 0;
    std::uint32_t CallbackMessage = 0;
    std::string Tip;
    // Opened by the notification area on a right click; may be null.
    TPopupMenu* Menu = nullptr;
};

class TrayService {
public:
    virtual ~TrayService() = default;
    // Whether the desktop has a notification area to show icons in.
    virtual bool Available() = 0;
    // Adds, changes or removes the icon of data's window and id (NIM_DELETE
    // reads only those two). False when there is nothing to change or
    // remove, or the icon is already there to add.
    virtual bool Notify(NotifyIconCommand command, const NotifyIconData& data) = 0;
};

TrayService& Tray();
// Installs `service` (null: Qt's again) and returns the one installed before
// (null when that was Qt's).
TrayService* SetTrayService(TrayService* service);

inline bool Shell_NotifyIcon(NotifyIconCommand command, const NotifyIconData& data) {
    return Tray().Notify(command, data);
}
inline bool NotificationAreaAvailable() {
    return Tray().Available();
}

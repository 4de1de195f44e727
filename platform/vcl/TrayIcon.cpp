/*
 * Backs notification-area icons with QSystemTrayIcon. QtTray maps each window and id to its icon
 * and the data last given for it. Notify adds, updates or deletes entries, and Report turns each
 * activation of an icon into its mouse message, posted to the owning window as that window's
 * callback message. Tray() hands out the installed service, or the QtTray singleton when none is
 * installed.
 */
#include "vcl/TrayIcon.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <map>
#include <utility>

#include "vcl/ControlWidget.h"
#include "vcl/Menus.h"

namespace {

// One QSystemTrayIcon per window and id, owned by the application object so
// that none outlives it.
class QtTray : public TrayService {
public:
    bool Available() override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    bool Notify(NotifyIconCommand command, const NotifyIconData& data) override {
        const Key key{data.Window, data.Id};
        auto found = icons_.find(key);
        // An icon already deleted along with the application object leaves a null QPointer. Its
        // entry is dropped first, so NIM_ADD can create the icon again while NIM_MODIFY and
        // NIM_DELETE report false.
        if (found != icons_.end() && found->second.icon.isNull()) {
            icons_.erase(found);
            found = icons_.end();
        }
        switch (command) {
            case NIM_ADD: {
                if (found != icons_.end() || QCoreApplication::instance() == nullptr) {
                    return false;
                }
                auto* icon = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
                // The icon is the connection's context, so the connection ends with it. The lambda
                // keeps only the key, and Report looks the entry up again, so an activation
                // arriving after removal does nothing.
                QObject::connect(
                    icon, &QSystemTrayIcon::activated, icon,
                    [this, key](QSystemTrayIcon::ActivationReason reason) { Report(key, reason); });
                // Stored before Apply, which reads tip and menu from the entry.
                icons_[key] = Entry{icon, data};
                Apply(icons_[key]);
                icon->show();
                return true;
            }
            case NIM_MODIFY:
                if (found == icons_.end()) {
                    return false;
                }
                // The whole data is replaced, callback message and menu included; window and id
                // stay the same because they are the key.
                found->second.data = data;
                Apply(found->second);
                return true;
            case NIM_DELETE:
                if (found == icons_.end()) {
                    return false;
                }
                // Its mouse reaches the window as posted messages, never
                // from inside this call: the icon can go at once.
                delete found->second.icon.data();
                icons_.erase(found);
                return true;
        }
        return false;
    }

private:
    using Key = std::pair<WindowHandle, unsigned>;
    struct Entry {
        QPointer<QSystemTrayIcon> icon;
        NotifyIconData data;
    };

    static void Apply(const Entry& entry) {
        entry.icon->setToolTip(ToQString(entry.data.Tip));
        // A null Menu clears any menu given before.
        entry.icon->setContextMenu(entry.data.Menu != nullptr ? entry.data.Menu->Menu() : nullptr);
    }

    void Report(const Key& key, QSystemTrayIcon::ActivationReason reason) {
        const auto found = icons_.find(key);
        if (found == icons_.end() || found->second.icon.isNull()) {
            return;
        }
        const NotifyIconData& data = found->second.data;
        // Trigger maps to WM_LBUTTONUP, a double click to WM_LBUTTONDBLCLK, a middle click to
        // WM_MBUTTONUP. A right click maps to WM_RBUTTONUP only for an icon without a menu.
        std::uint32_t mouse = 0;
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                mouse = WM_LBUTTONUP;
                break;
            case QSystemTrayIcon::DoubleClick:
                mouse = WM_LBUTTONDBLCLK;
                break;
            case QSystemTrayIcon::MiddleClick:
                mouse = WM_MBUTTONUP;
                break;
            case QSystemTrayIcon::Context:
                // The notification area opens the icon's own menu.
                if (data.Menu != nullptr) {
                    return;
                }
                mouse = WM_RBUTTONUP;
                break;
            default:
                return;
        }
        // wParam is always 0; the mouse message rides in lParam.
        PostMessage(data.Window, data.CallbackMessage, 0, static_cast<LPARAM>(mouse));
    }

    std::map<Key, Entry> icons_;
};

QtTray& Production() {
    static QtTray service;
    return service;
}

// Null means the QtTray singleton is in use.
TrayService* installed = nullptr;

}  // namespace

TrayService& Tray() {
    return installed != nullptr ? *installed : Production();
}

// Returning the previous service lets a caller put it back when it is done.
TrayService* SetTrayService(TrayService* service) {
    TrayService* previous = installed;
    installed = service;
    return previous;
}

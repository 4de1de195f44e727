#pragma once
// A notification area for tests: installed in place of Qt's while it lives,
// it keeps the icons as they were added and changed, and clicks them by
// posting their window the callback message, as the desktop would.

#include <map>
#include <utility>

#include "vcl/Menus.h"
#include "vcl/TrayIcon.h"

class ScriptedTray : public TrayService {
public:
    explicit ScriptedTray(bool available = true)
        : available_(available), previous_(SetTrayService(this)) {}
    ~ScriptedTray() override { SetTrayService(previous_); }
    ScriptedTray(const ScriptedTray&) = delete;
    ScriptedTray& operator=(const ScriptedTray&) = delete;

    bool Available() override { return available_; }
    bool Notify(NotifyIconCommand command, const NotifyIconData& data) override {
        ++calls_;
        const auto key = std::make_pair(data.Window, data.Id);
        const bool there = icons_.count(key) != 0;
        switch (command) {
            case NIM_ADD:
                if (there) {
                    return false;
                }
                icons_[key] = data;
                return true;
            case NIM_MODIFY:
                if (!there) {
                    return false;
                }
                icons_[key] = data;
                return true;
            case NIM_DELETE:
                return icons_.erase(key) != 0;
        }
        return false;
    }

    int Count() const { return static_cast<int>(icons_.size()); }
    int Calls() const { return calls_; }
    // The one icon there is (the tests' programs have one at most).
    const NotifyIconData& Icon() const { return icons_.begin()->second; }

    // The mouse on the icon: WM_LBUTTONUP, WM_RBUTTONUP, ...
    void Mouse(std::uint32_t message) const {
        PostMessage(Icon().Window, Icon().CallbackMessage, 0, static_cast<LPARAM>(message));
    }
    // Chooses the item of the icon's menu with that caption, as the
    // notification area does when it opens the menu itself.
    bool Choose(const std::string& caption) const {
        TPopupMenu* menu = Icon().Menu;
        for (int i = 0; menu != nullptr && i < menu->Count(); ++i) {
            if (menu->Items(i)->Caption() == caption) {
                menu->Items(i)->Click();
                return true;
            }
        }
        return false;
    }

private:
    bool available_;
    TrayService* previous_;
    std::map<std::pair<WindowHandle, unsigned>, NotifyIconData> icons_;
    int calls_ = 0;
};

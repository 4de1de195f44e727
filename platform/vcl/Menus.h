#pragma once
// Popup menus: a list of items (a caption of "-" makes a separator) shown at
// a screen position through the modal service, so a test answers a menu as
// it answers a box.

#include <string>
#include <vector>

#include "vcl/Classes.h"

class QMenu;

class TMenuItem : public TObject {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // Runs OnClick, as choosing the item does; nothing while it is disabled.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    class QAction* action_ = nullptr;
    std::string caption_;
    bool enabled_ = true;
    int tag_ = 0;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    TMenuItem* Add(const std::string& caption);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    // Shows the menu with its top-left corner at a screen position; returns
    // when it is closed (after the chosen item's OnClick).
    void Popup(int x, int y);
    // The production showing: a menu of Qt's own until the user chooses or
    // closes it; the index of the chosen item or -1.
    int RunMenu(int x, int y);
    // The menu itself, for whoever opens it on the menu's behalf (a
    // notification-area icon); an item chosen there runs its OnClick.
    QMenu* Menu() const { return menu_; }

private:
    QMenu* menu_;
    std::vector<TMenuItem*> items_;
    bool running_ = false;  // inside RunMenu, which clicks the chosen item itself
};

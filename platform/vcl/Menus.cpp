/*
 * Menu items wrap a QAction of their popup's QMenu and mirror their caption and enabled state into
 * it. A chosen item is clicked along one of two paths. Popup asks the modal service for an index
 * and clicks that item. When someone else opens Menu(), the menu's triggered signal clicks the
 * matching item instead. The running_ flag, set only around RunMenu, keeps the two paths from
 * clicking one choice twice.
 */
#include "vcl/Menus.h"

#include <QAction>
#include <QMenu>

#include "vcl/ControlWidget.h"
#include "vcl/ModalService.h"

// A separator keeps no text: Qt's menus, and the notification area's, would
// draw it as a heading beside the line.
void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (action_ != nullptr) {
        const bool separator = caption == "-";
        action_->setSeparator(separator);
        action_->setText(separator ? QString() : ToQString(caption));
    }
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (action_ != nullptr) {
        action_->setEnabled(enabled);
    }
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) {
        OnClick(this);
    }
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {
    menu_ = new QMenu();
    QObject::connect(menu_, &QMenu::triggered, menu_, [this](QAction* action) {
        // Inside RunMenu the same choice also comes back as an index that Popup clicks, so
        // clicking here too would run OnClick twice.
        if (running_) {
            return;
        }
        for (TMenuItem* item : items_) {
            if (item->action_ == action) {
                RunHandler([item] { item->Click(); });
                return;
            }
        }
    });
}

TPopupMenu::~TPopupMenu() {
    delete menu_;
    for (TMenuItem* item : items_) {
        delete item;
    }
}

TMenuItem* TPopupMenu::Add(const std::string& caption) {
    auto* item = new TMenuItem();
    // The action exists before SetCaption runs, so a "-" caption turns it into a separator
    // straight away.
    item->action_ = menu_->addAction(QString());
    item->SetCaption(caption);
    items_.push_back(item);
    return item;
}

void TPopupMenu::Popup(int x, int y) {
    const int chosen = Modal().PopupMenu(*this, x, y);
    // A service's answer is range-checked here, so -1 or a scripted index past the end clicks
    // nothing.
    if (chosen >= 0 && chosen < Count()) {
        Items(chosen)->Click();
    }
}

int TPopupMenu::RunMenu(int x, int y) {
    running_ = true;
    const QAction* chosen = menu_->exec(QPoint(x, y));
    running_ = false;
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)]->action_ == chosen) {
            return i;
        }
    }
    return -1;
}

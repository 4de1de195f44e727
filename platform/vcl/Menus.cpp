#include "vcl/Menus.h"

#include <QAction>
#include <QMenu>

#include "vcl/ControlWidget.h"

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (action_ != nullptr) {
        action_->setSeparator(caption == "-");
        action_->setText(ToQString(caption));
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
}

TPopupMenu::~TPopupMenu() {
    delete menu_;
    for (TMenuItem* item : items_) {
        delete item;
    }
}

TMenuItem* TPopupMenu::Add(const std::string& caption) {
    auto* item = new TMenuItem();
    item->action_ = menu_->addAction(QString());
    item->SetCaption(caption);
    QObject::connect(item->action_, &QAction::triggered, menu_, [item] {
        if (item->OnClick) {
            RunHandler([item] { item->OnClick(item); });
        }
    });
    items_.push_back(item);
    return item;
}

void TPopupMenu::Popup(int x, int y) {
    menu_->exec(QPoint(x, y));
}

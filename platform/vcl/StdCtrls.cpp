/*
 * Wraps Qt widgets as the framework's standard controls. Each constructor builds its Qt widget
 * through MakeWidget and connects Qt's signals to the control's Click and event handlers through
 * LiveControl and RunHandler. Checked and ItemIndex are read from the widget itself rather than
 * kept in the control. The combo and list boxes expose their items as TStrings adapters over the
 * widget. These adapters also undo Qt choosing an item on its own when items are added or removed.
 */
#include "vcl/StdCtrls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "vcl/ControlWidget.h"

// ---------------------------------------------------------------- TButton

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QPushButton>>()) {
    auto* button = static_cast<ControlWidget<QPushButton>*>(Widget());
    // Qt otherwise makes a focused button the default one in a dialog, so Enter would press
    // whichever button had focus; here only SetDefault chooses it.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        // The lambda captures the widget, not the control, and looks the control up on each click,
        // so nothing runs once LiveControl finds none.
        if (auto* self = LiveControl<TButton>(button)) {
            RunHandler([self] { self->Click(); });
        }
    });
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    static_cast<QPushButton*>(Widget())->setDefault(isDefault);
}

void TButton::ApplyCaption() {
    static_cast<QPushButton*>(Widget())->setText(ToQString(Caption()));
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TWinControl* parent) : TControl(parent, MakeWidget<ControlWidget<QLabel>>()) {
    auto* label = static_cast<QLabel*>(Widget());
    // Plain text keeps captions containing '<' from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::ApplyCaption() {
    static_cast<QLabel*>(Widget())->setText(ToQString(Caption()));
    FitText();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitText();
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    // Only the horizontal part follows the setting; the text always stays at the top.
    static_cast<QLabel*>(Widget())->setAlignment(HorizontalAlignment(alignment) | Qt::AlignTop);
}

void TLabel::FitText() {
    if (!autoSize_) {
        return;
    }
    // The right edge is taken before resizing so a right-justified label grows leftwards; e.g.
    // Left 100 and Width 50 give right 150, and a new Width of 80 moves Left to 70.
    const int right = Left() + Width();
    Widget()->adjustSize();
    if (alignment_ == taRightJustify) {
        SetLeft(right - Width());
    }
}

// ---------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QGroupBox>>()) {}

void TGroupBox::ApplyCaption() {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(Caption()));
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QCheckBox>>()) {
    auto* box = static_cast<ControlWidget<QCheckBox>*>(Widget());
    // toggled also fires for SetChecked, so Click runs whenever the state changes, whether from
    // the user or from code.
    QObject::connect(box, &QCheckBox::toggled, box, [box](bool) {
        if (auto* self = LiveControl<TCheckBox>(box)) {
            RunHandler([self] { self->Click(); });
        }
    });
}

void TCheckBox::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    // taLeftJustify puts the caption on the left of the box, which Qt does by laying the button
    // out right to left.
    Widget()->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TCheckBox::Checked() const {
    return static_cast<QCheckBox*>(Widget())->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
}

void TCheckBox::ApplyCaption() {
    static_cast<QCheckBox*>(Widget())->setText(ToQString(Caption()));
}

// ---------------------------------------------------------------- TRadioButton

namespace {

// Qt's automatic grouping of radio buttons takes in the buttons of the
// containers inside a parent as well, so a panel of buttons within a group
// box would share one selection with the box's own buttons. The framework's
// group is the buttons of one parent: each parent gets a button group.
void JoinParentsGroup(QAbstractButton* button) {
    QWidget* parent = button->parentWidget();
    if (parent == nullptr) {
        return;
    }
    const QString name = QStringLiteral("vclRadioGroup");
    // The group is found by name among the parent's direct children, so every radio button of one
    // parent joins the same group, which the parent owns and deletes.
    auto* group = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (group == nullptr) {
        group = new QButtonGroup(parent);
        group->setObjectName(name);
    }
    group->addButton(button);
}

}  // namespace

TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QRadioButton>>()) {
    auto* button = static_cast<ControlWidget<QRadioButton>*>(Widget());
    JoinParentsGroup(button);
    QObject::connect(button, &QRadioButton::toggled, button, [button](bool checked) {
        // Only the button that becomes checked clicks; the one in the same group that loses the
        // check stays silent.
        if (!checked) {
            return;
        }
        if (auto* self = LiveControl<TRadioButton>(button)) {
            RunHandler([self] { self->Click(); });
        }
    });
}

bool TRadioButton::Checked() const {
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
    auto* button = static_cast<QRadioButton*>(Widget());
    if (checked) {
        button->setChecked(true);
        return;
    }
    // An exclusive button cannot be unchecked on its own in Qt.
    if (QButtonGroup* group = button->group()) {
        // Dropping exclusivity for a moment lets the last checked button of the group be cleared,
        // leaving none checked; exclusivity is then restored.
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    // A button in no group relies on Qt's automatic exclusivity instead, and its previous setting
    // is put back.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

void TRadioButton::ApplyCaption() {
    static_cast<QRadioButton*>(Widget())->setText(ToQString(Caption()));
}

// ---------------------------------------------------------------- TComboBox

class TComboBox::ItemList : public TStrings {
public:
    explicit ItemList(QComboBox* box) : box_(box) {}

    int Count() const override { return box_->count(); }
    std::string Get(int index) const override {
        CheckIndex(index, Count());
        return FromQString(box_->itemText(index));
    }
    void Put(int index, const std::string& text) override {
        CheckIndex(index, Count());
        box_->setItemText(index, ToQString(text));
    }
    void Insert(int index, const std::string& text) override {
        // The index may equal Count(), which appends.
        CheckIndex(index, Count() + 1);
        // Qt selects the first item added to an empty list; the framework
        // leaves the list without a selection.
        const int selected = box_->currentIndex();
        box_->insertItem(index, ToQString(text));
        // Keeps the previous choice on the same text: e.g. with item 2 selected, inserting at 1
        // gives 3 and inserting at 4 keeps 2; with nothing selected it stays -1.
        box_->setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        box_->removeItem(index);
    }
    void Clear() override { box_->clear(); }

private:
    QComboBox* box_;
};

namespace {

class ComboWidget : public ControlWidget<QComboBox> {
protected:
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        ReportFocusChange(this, this, event, &TComboBox::OnEnter);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        ReportFocusChange(this, this, event, &TComboBox::OnExit);
    }
};

}  // namespace

TComboBox::TComboBox(TWinControl* parent) : TWinControl(parent, MakeWidget<ComboWidget>()) {
    auto* box = static_cast<ComboWidget*>(Widget());
    // Not editable, so the text is always one of the items, or empty while none is chosen.
    box->setEditable(false);
    box->setMaxVisibleItems(8);
    items_ = std::make_unique<ItemList>(box);
    // activated fires only on a user's choice, so SetItemIndex and item edits never run Click;
    // OnSelect is preferred, and OnChange runs only when OnSelect is empty.
    QObject::connect(box, &QComboBox::activated, box, [box](int) {
        auto* self = LiveControl<TComboBox>(box);
        if (self == nullptr) {
            return;
        }
        RunHandler([self] {
            self->Click();
            if (self->OnSelect) {
                self->OnSelect(self);
            } else if (self->OnChange) {
                self->OnChange(self);
            }
        });
    });
}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items() {
    return *items_;
}

int TComboBox::ItemIndex() const {
    return static_cast<QComboBox*>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    auto* box = static_cast<QComboBox*>(Widget());
    // Any index out of range clears the choice rather than failing.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void TComboBox::SetDropDownCount(int count) {
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(count);
}

std::string TComboBox::GetText() const {
    return FromQString(static_cast<QComboBox*>(Widget())->currentText());
}

// ---------------------------------------------------------------- TListBox

namespace {

class ListBoxWidget : public ControlWidget<QListWidget> {
protected:
    // A single-selection list in Qt lets a Ctrl-click or a click beside the
    // items clear the selection; the framework's list keeps it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (!index.isValid()) {
            // A click beside the items changes nothing.
            return QItemSelectionModel::NoUpdate;
        }
        if (event != nullptr && event->type() == QEvent::MouseButtonPress &&
            selectionModel()->isSelected(index)) {
            // A press on the selected item, Ctrl held or not, leaves it selected.
            return QItemSelectionModel::NoUpdate;
        }
        // Any other update replaces the selection outright, so a modifier never adds a second item
        // or toggles one off.
        return QListWidget::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
                   ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect;
    }
    // The press before it chose the item. Qt's own handling would press
    // again where an item the handler deleted was, choosing its neighbour.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        ControlEvents::DoubleClick(this, event);
        // Accepting it keeps it from reaching the parent widget.
        event->accept();
    }
};

QListWidget* List(const TListBox* box) {
    return static_cast<QListWidget*>(box->Widget());
}

// The list without a chosen item: no selection and no current row.
void ClearChoice(QListWidget* list) {
    list->clearSelection();
    // NoUpdate clears the current row without touching the selection again.
    list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

}  // namespace

class TListBox::ItemList : public TStrings {
public:
    explicit ItemList(TListBox& owner) : owner_(owner) {}

    int Count() const override { return List(&owner_)->count(); }
    std::string Get(int index) const override {
        CheckIndex(index, Count());
        return FromQString(List(&owner_)->item(index)->text());
    }
    void Put(int index, const std::string& text) override {
        CheckIndex(index, Count());
        List(&owner_)->item(index)->setText(ToQString(text));
    }
    void Insert(int index, const std::string& text) override {
        CheckIndex(index, Count() + 1);
        // Under the guard inCode_ is raised, so selection changes Qt makes while the items change
        // do not run Click.
        InCode guard(owner_.inCode_);
        List(&owner_)->insertItem(index, ToQString(text));
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        InCode guard(owner_.inCode_);
        QListWidget* list = List(&owner_);
        // Read before the item is taken out, since afterwards Qt has already moved the selection.
        const bool selected = owner_.ItemIndex() == index;
        // takeItem hands the item over, so it is deleted here.
        delete list->takeItem(index);
        // Qt moves the selection to a neighbour; the framework leaves none.
        if (selected) {
            ClearChoice(list);
        }
    }
    void Clear() override {
        InCode guard(owner_.inCode_);
        List(&owner_)->clear();
    }

private:
    TListBox& owner_;
};

TListBox::TListBox(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ListBoxWidget>()), items_(std::make_unique<ItemList>(*this)) {
    auto* list = static_cast<ListBoxWidget*>(Widget());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        auto* self = LiveControl<TListBox>(list);
        // Changes made from code under the guard, and a selection cleared to nothing, run no
        // Click.
        if (self == nullptr || self->inCode_ > 0 || self->ItemIndex() < 0) {
            return;
        }
        RunHandler([self] { self->Click(); });
    });
}

TListBox::~TListBox() = default;

TStrings& TListBox::Items() {
    return *items_;
}

int TListBox::ItemIndex() const {
    // Read from the selection rather than the current row, so a list with a current row but no
    // selection reports -1.
    const QModelIndexList selected = List(this)->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TListBox::SetItemIndex(int index) {
    // Choosing from code raises inCode_, so it runs no Click.
    InCode guard(inCode_);
    QListWidget* list = List(this);
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        ClearChoice(list);
    }
}

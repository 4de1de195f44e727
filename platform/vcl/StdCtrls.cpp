#include "vcl/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "vcl/ControlWidget.h"

// ---------------------------------------------------------------- TButton

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QPushButton>>()) {
    auto* button = static_cast<ControlWidget<QPushButton>*>(Widget());
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        if (auto* self = LiveControl<TButton>(button)) {
            RunHandler([self] { self->Click(); });
        }
    });
}

void TButton::ApplyCaption() {
    static_cast<QPushButton*>(Widget())->setText(ToQString(Caption()));
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TWinControl* parent) : TControl(parent, MakeWidget<ControlWidget<QLabel>>()) {
    auto* label = static_cast<QLabel*>(Widget());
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
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    static_cast<QLabel*>(Widget())->setAlignment(horizontal | Qt::AlignTop);
}

void TLabel::FitText() {
    if (!autoSize_) {
        return;
    }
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
    QObject::connect(box, &QCheckBox::toggled, box, [box](bool) {
        if (auto* self = LiveControl<TCheckBox>(box)) {
            RunHandler([self] { self->Click(); });
        }
    });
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

TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QRadioButton>>()) {
    auto* button = static_cast<ControlWidget<QRadioButton>*>(Widget());
    QObject::connect(button, &QRadioButton::toggled, button, [button](bool checked) {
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
        Check(index, Count() - 1);
        return FromQString(box_->itemText(index));
    }
    void Put(int index, const std::string& text) override {
        Check(index, Count() - 1);
        box_->setItemText(index, ToQString(text));
    }
    void Insert(int index, const std::string& text) override {
        Check(index, Count());
        // Qt selects the first item added to an empty list; the framework
        // leaves the list without a selection.
        const int selected = box_->currentIndex();
        box_->insertItem(index, ToQString(text));
        box_->setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    }
    void Delete(int index) override {
        Check(index, Count() - 1);
        box_->removeItem(index);
    }
    void Clear() override { box_->clear(); }

private:
    static void Check(int index, int last) {
        if (index < 0 || index > last) {
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    QComboBox* box_;
};

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QComboBox>>()) {
    auto* box = static_cast<ControlWidget<QComboBox>*>(Widget());
    box->setEditable(false);
    box->setMaxVisibleItems(8);
    items_ = std::make_unique<ItemList>(box);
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
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void TComboBox::SetDropDownCount(int count) {
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(count);
}

std::string TComboBox::GetText() const {
    return FromQString(static_cast<QComboBox*>(Widget())->currentText());
}

#pragma once
// Buttons, labels, group boxes, check boxes, radio buttons and drop-down
// lists.
//
// As in the framework, a check box or radio button whose state is changed in
// code runs its OnClick handler just as a click would (a radio button only
// when it becomes checked), while a combo box's OnChange and OnSelect report
// the user's choices only.

#include <memory>

#include "vcl/Controls.h"

class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);

    // The default button of its form: Enter pressed in the form presses it,
    // while it can be seen and is enabled, whichever control has the focus.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);

protected:
    void ApplyCaption() override;
    bool ClicksOnMouseRelease() const override { return false; }

private:
    bool default_ = false;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    // On (the default): the label takes the size of its text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Where the text sits in the label. A right-justified label that sizes
    // itself keeps its right edge in place when its text changes, so it
    // stays flush with the control it names.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

protected:
    void ApplyCaption() override;

private:
    void FitText();
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
};

// A frame with a caption; the positions of its controls count from its
// top-left corner.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);

protected:
    void ApplyCaption() override;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl* parent);

    bool Checked() const;
    // Runs OnClick when the state changes.
    void SetChecked(bool checked);
    // taRightJustify (the default): the caption right of the box;
    // taLeftJustify: the caption left of it, the box at the right edge.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

protected:
    void ApplyCaption() override;
    bool ClicksOnMouseRelease() const override { return false; }

private:
    TAlignment alignment_ = taRightJustify;
};

// Radio buttons with the same parent form one group.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TWinControl* parent);

    bool Checked() const;
    // Runs OnClick when the button becomes checked.
    void SetChecked(bool checked);

protected:
    void ApplyCaption() override;
    bool ClicksOnMouseRelease() const override { return false; }
};

// A drop-down list: the user picks one of its items and cannot type.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TWinControl* parent);
    ~TComboBox() override;

    TStrings& Items();
    // -1 when no item is selected; the combo then shows an empty text. An
    // index outside the list selects nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetDropDownCount(int count);

    // The user chose an item: OnSelect when set, else OnChange (after OnClick).
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    // The focus came from, or went to, another control of the same window
    // (as for an edit, Edit.h).
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    std::string GetText() const override;
    bool ClicksOnMouseRelease() const override { return false; }

private:
    class ItemList;
    std::unique_ptr<ItemList> items_;
};

// A list of items of which the user selects one. OnClick reports the user's
// choice of another item only (setting ItemIndex in code runs no handler);
// OnDblClick runs on a double click. Once an item is selected the user
// cannot leave the list without a selection: a click beside the items or a
// Ctrl-click on the selected item keeps it.
class TListBox : public TWinControl {
public:
    explicit TListBox(TWinControl* parent);
    ~TListBox() override;

    TStrings& Items();
    // -1 when no item is selected, as after Clear or after the selected item
    // was deleted. An index outside the list selects nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    bool ClicksOnMouseRelease() const override { return false; }

private:
    class ItemList;
    std::unique_ptr<ItemList> items_;
    int inCode_ = 0;  // > 0 while the layer itself changes the selection
};

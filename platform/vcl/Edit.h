#pragma once
// A one-line text field.
//
// As in the framework: OnChange runs on every change of the text, also one
// made in code; OnKeyPress sees each typed character (Enter as '\r',
// Backspace as '\b') and may change it or drop it by setting it to 0, after
// OnKeyDown has seen the key. OnExit runs when the focus moves to another
// control of the same window; a popup, a dialog or another window taking the
// focus is no exit, as the field still has it once that is gone.

#include <cstdint>
#include <functional>

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

// Virtual key codes that the programs test for in OnKeyDown.
enum : std::uint16_t { VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27 };

using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

class TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl* parent);

    void SetText(const std::string& text);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    void SetReadOnly(bool readOnly);
    void SelectAll();
    // The text less its selection: what stays of it when a typed character
    // replaces the selection. Key filters that limit the length look at it.
    std::string UnselectedText() const;
    // Where the text sits in the field: left (the default), centred or right.
    void SetAlignment(TAlignment alignment);

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;

protected:
    std::string GetText() const override;
    void ApplyCaption() override;
    bool ClicksOnMouseRelease() const override { return false; }
};

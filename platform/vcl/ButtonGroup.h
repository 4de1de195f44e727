#pragma once
// A button group: a grid of equal buttons made from a list of items, filled
// row by row from the top left and scrolled up and down when they do not all
// fit. Each item has a caption and a number of the program's own (the image
// index). Captions are shown as they are: "&" is a character like any other
// here, not the mark of an accelerator key.

#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"

struct TGrpButtonItem {
    std::string Caption;
    int ImageIndex = -1;
};

using TGrpButtonEvent = std::function<void(TObject* Sender, int Index)>;

class TButtonGroup : public TWinControl {
public:
    explicit TButtonGroup(TWinControl* parent);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Bounds-checked.
    const TGrpButtonItem& Items(int index) const;
    // Adds an item at the end; returns its index.
    int AddItem(const std::string& caption, int imageIndex = -1);
    void ClearItems();

    // Size of each button in pixels.
    void SetButtonSize(int width, int height);

    // Where item `index` is shown now, in the control's pixels (the scroll
    // position counted); empty for an index outside the list.
    TRect ItemRect(int index) const;
    // Scrolls until item `index` can be seen whole.
    void ScrollIntoView(int index);

    // A button was clicked: pressed and released with the left mouse button.
    TGrpButtonEvent OnButtonClicked;

private:
    friend class ButtonGroupWidget;
    int Columns() const;
    void Relayout();

    std::vector<TGrpButtonItem> items_;
    int buttonWidth_ = 24;
    int buttonHeight_ = 24;
};

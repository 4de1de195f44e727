#pragma once
// A scroll box: a borderless area that shows only the part of its child
// controls inside it. It shows no scroll bars and scrolls nothing itself; its
// owner moves the children in OnMouseWheel. Wheel turns over a child that does
// not take them itself (an image, a paint box) reach the box.

#include <functional>

#include "vcl/Controls.h"

// WheelDelta: 120 per notch, positive away from the user; MousePos: the
// mouse on the screen. A handler that sets Handled keeps the turn from the
// controls beneath.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TWinControl* parent);
    // Owned by `owner` rather than by the parent's form.
    TScrollBox(TComponent* owner, TWinControl* parent);

    TMouseWheelEvent OnMouseWheel;
};

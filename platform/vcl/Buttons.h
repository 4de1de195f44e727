#pragma once
// Speed buttons: small tool buttons without keyboard focus, painted over
// whatever lies beneath them. A flat one shows no frame until the mouse is
// over it.
//
// A speed button shows its caption in its font, or, when it has one, a
// symbol drawn in the font's colour at the font's height. The symbols stand
// in for the window-control glyphs of symbol fonts that only one platform
// has.

#include "vcl/Controls.h"

enum TButtonSymbol {
    bsyNone,
    bsyTriangleLeft,   // a solid triangle pointing left
    bsyTriangleRight,  // a solid triangle pointing right
    bsyMinimize,       // a bar along the bottom
    bsyClose,          // a diagonal cross
    bsyGear,           // a cogwheel: settings
};

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TWinControl* parent);

    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    TButtonSymbol Symbol() const { return symbol_; }
    void SetSymbol(TButtonSymbol symbol);

protected:
    void ApplyCaption() override;

private:
    friend class SpeedButtonWidget;
    bool flat_ = false;
    TButtonSymbol symbol_ = bsyNone;
};

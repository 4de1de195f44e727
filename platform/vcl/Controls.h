#pragma once
// Visual controls: the common base of every control and of the controls that
// hold other controls. Positions and sizes are in pixels of the screen, like
// every size the programs compute at run time; SetDesignBounds takes a form's
// designed values at 96 pixels per inch and scales them as the framework
// scales a form when it loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class QWidget;
class TWinControl;
class TForm;

// A control's widget and the link from it back to the control.
struct WidgetParts {
    QWidget* widget;
    HostLink* link;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Scales a designed value (at 96 pixels per inch) to `pixelsPerInch`, rounded
// as the framework rounds.
int ScaleDesignValue(int value, int pixelsPerInch);

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    // The form the control sits on (itself for a form); null when it has none.
    TForm* ParentForm() const;

    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Bounds from a form's design at 96 pixels per inch.
    void SetDesignBounds(int left, int top, int width, int height);
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The text of an edit or combo box, the caption of other controls.
    std::string Text() const { return GetText(); }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    // The control's font; changing it changes the control's look.
    TFont& Font();
    TColor Color() const { return color_; }
    // Background colour; clBtnFace follows the window style.
    void SetColor(TColor color);

    // Between the screen's pixels and the control's own.
    TPoint ScreenToClient(const TPoint& point) const;
    TPoint ClientToScreen(const TPoint& point) const;

    void Invalidate();
    // Asks for only the area r (in the control's pixels) to be shown anew;
    // what the control shows elsewhere stays as it is.
    void InvalidateRect(const TRect& r);
    void Repaint();

    // Runs the click handler, as a click with the mouse would.
    virtual void Click();

    QWidget* Widget() const { return widget_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // The derived constructor makes the widget (a ControlWidget, see
    // MakeWidget) and passes it here. A control on a parent is owned by the
    // parent's form.
    TControl(TWinControl* parent, WidgetParts parts);
    TControl(TComponent* owner, TWinControl* parent, WidgetParts parts);

    // Makes `parent` the control's parent without moving its widget (a tab
    // sheet's widget lives in its tab widget's page stack).
    void AdoptParent(TWinControl* parent);

    virtual void ApplyCaption();
    virtual std::string GetText() const { return caption_; }
    // Whether a press and release of the left button inside the control is a
    // click; buttons report their clicks themselves.
    virtual bool ClicksOnMouseRelease() const { return true; }

    bool visible_ = true;

private:
    friend struct ControlEvents;
    friend class TWinControl;
    void ApplyFont();

    QWidget* widget_;
    TWinControl* parent_ = nullptr;
    std::string caption_;
    std::string hint_;
    bool showHint_ = false;
    bool enabled_ = true;
    TAlign align_ = alNone;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
    bool pressedInside_ = false;
};

// A control that holds other controls; their positions are relative to it.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // Lays out the aligned controls: top, bottom, left, right, then client.
    void AlignControls();

    // Gives the control the keyboard focus (once its window is active).
    void SetFocus();
    bool Focused() const;

protected:
    TWinControl(TWinControl* parent, WidgetParts parts);
    TWinControl(TComponent* owner, TWinControl* parent, WidgetParts parts);

private:
    friend class TControl;
    std::vector<TControl*> controls_;
};

// Places a control as a form's design does: named (so texts can find it), at
// its designed bounds at 96 pixels per inch, with its designed caption.
template <class T, class Parent>
T* NewControl(Parent* parent, const std::string& name, int left, int top, int width, int height,
              const std::string& caption = std::string()) {
    T* control = new T(parent);
    control->SetName(name);
    control->SetDesignBounds(left, top, width, height);
    if (!caption.empty()) {
        control->SetCaption(caption);
    }
    return control;
}

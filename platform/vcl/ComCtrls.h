#pragma once
// Page controls with their tab sheets, progress bars and track bars.
//
// A page control's OnChange reports the user's change of tab only; setting
// the active page in code runs no handler. A track bar runs OnChange on every
// change of its position, also one made in code.

#include "vcl/Controls.h"

class QScrollArea;
class TTabSheet;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TWinControl* parent);

    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    void PageCaptionChanged(TTabSheet* page);
    int inCode_ = 0;  // > 0 while the layer itself changes the current tab
};

// One page of a page control; its caption is the tab's text. Where the page
// control is smaller than the page's controls need (a window cut to a small
// screen), the page scrolls: it keeps the size its controls need, and scroll
// bars reach the rest.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TPageControl* pageControl);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    int PageIndex() const;
    // Whether the page has a tab; a page without one cannot be shown. Hiding
    // the active page shows the next page that has a tab.
    bool TabVisible() const;
    void SetTabVisible(bool visible);
    // The size the page's controls need: the right and lower edges of those
    // placed by position, the widths and heights of those aligned to an
    // edge. Controls that fill the page need none.
    TPoint ContentExtent() const;

protected:
    void ApplyCaption() override;

private:
    friend class TPageControl;
    TPageControl* pageControl_;
    QScrollArea* frame_;
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TWinControl* parent);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int min);
    void SetMax(int max);
    // Kept within Min..Max.
    void SetPosition(int position);

private:
    void Apply();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TWinControl* parent);

    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int min);
    void SetMax(int max);
    // Kept within Min..Max; runs OnChange when the position changes.
    void SetPosition(int position);

    TNotifyEvent OnChange;

protected:
    bool ClicksOnMouseRelease() const override { return false; }
};

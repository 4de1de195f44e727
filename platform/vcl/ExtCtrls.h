#pragma once
// Panels, paint boxes, images and timers.

#include <cstdint>
#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/TickCounter.h"

class QTimer;

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain area that holds controls, with a bevel (raised unless set
// otherwise) and a centred caption.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void ApplyCaption() override;

private:
    TBevelCut bevelOuter_ = bvRaised;
};

// An area the program paints itself, in OnPaint, whenever the area is shown
// anew (Invalidate asks for that). OnPaint draws on Canvas(), a picture of
// the box's size that starts each paint in the parent's colour and is shown
// when OnPaint returns; drawing on it at other times shows with the next
// paint, if at all.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TWinControl* parent);
    ~TPaintBox() override;

    TCanvas* Canvas();

    TNotifyEvent OnPaint;

private:
    friend class PaintBoxWidget;
    std::unique_ptr<TBitmap> surface_;
};

// The picture an image shows.
class TPicture : public TObject {
public:
    TPicture();
    TBitmap& Bitmap() { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }
    bool LoadFromFile(const std::string& fileName) { return bitmap_.LoadFromFile(fileName); }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }

private:
    TBitmap bitmap_;
};

// Shows a bitmap. Drawing on its canvas repaints it; the canvas's bitmap is
// made the size of the image the first time it is asked for.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;

    TPicture& Picture() { return *picture_; }
    TCanvas* Canvas();

private:
    friend class ImageWidget;
    std::unique_ptr<TPicture> picture_;
};

// Runs OnTimer every Interval milliseconds while enabled, on the GUI thread,
// also while a modal box or dialog is open.
//
// A deferred timer runs nothing and never wakes the program: it only counts
// its ticks, one for each whole interval passed while it was enabled, and
// its owner takes them (TakeDueTicks) when it needs them done. That serves a
// short interval whose ticks only change what is looked at now and then.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);

    bool Deferred() const { return deferred_; }
    void SetDeferred(bool deferred);
    // The ticks a deferred timer counted since they were last taken. Ticks
    // counted before a change of the interval or of Enabled are kept.
    std::uint64_t TakeDueTicks();

    TNotifyEvent OnTimer;

private:
    void Update();
    QTimer* timer_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool deferred_ = false;
    TickCounter ticks_;
};

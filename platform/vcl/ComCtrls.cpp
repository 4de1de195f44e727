#include "vcl/ComCtrls.h"

#include <QChildEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

#include "vcl/ControlWidget.h"

namespace {

QTabWidget* Tabs(const TPageControl* control) {
    return static_cast<QTabWidget*>(control->Widget());
}

// A page's widget. It tells the scroll frame around it how much room its
// controls need, and has the frame look again whenever one of them is added,
// moved, resized, shown or hidden.
class SheetWidget : public ControlWidget<QWidget> {
public:
    QSize minimumSizeHint() const override {
        auto* sheet = LiveControl<TTabSheet>(const_cast<SheetWidget*>(this));
        if (sheet == nullptr) {
            return QSize();
        }
        const TPoint extent = sheet->ContentExtent();
        return QSize(extent.X, extent.Y);
    }

protected:
    void childEvent(QChildEvent* event) override {
        ControlWidget<QWidget>::childEvent(event);
        if (event->added() && event->child()->isWidgetType()) {
            event->child()->installEventFilter(this);
        }
        if (event->added() || event->removed()) {
            FrameToLookAgain();
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                FrameToLookAgain();
                break;
            default:
                break;
        }
        return ControlWidget<QWidget>::eventFilter(watched, event);
    }

private:
    // Posted, so that a whole layout's changes are looked at once.
    void FrameToLookAgain() {
        QWidget* viewport = parentWidget();
        if (auto* frame = qobject_cast<QScrollArea*>(viewport != nullptr ? viewport->parentWidget()
                                                                         : nullptr)) {
            QCoreApplication::postEvent(frame, new QEvent(QEvent::LayoutRequest));
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- TPageControl

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QTabWidget>>()) {
    auto* tabs = static_cast<ControlWidget<QTabWidget>*>(Widget());
    tabs->setUsesScrollButtons(true);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs](int) {
        auto* self = LiveControl<TPageControl>(tabs);
        if (self == nullptr || self->inCode_ > 0 || !self->OnChange) {
            return;
        }
        RunHandler([self] { self->OnChange(self); });
    });
}

int TPageControl::PageCount() const {
    return Tabs(this)->count();
}

TTabSheet* TPageControl::Pages(int index) const {
    auto* frame = qobject_cast<QScrollArea*>(Tabs(this)->widget(index));
    auto* link = dynamic_cast<HostLink*>(frame != nullptr ? frame->widget() : nullptr);
    return link != nullptr ? static_cast<TTabSheet*>(link->component) : nullptr;
}

TTabSheet* TPageControl::ActivePage() const {
    return Pages(Tabs(this)->currentIndex());
}

void TPageControl::SetActivePage(TTabSheet* page) {
    InCode guard(inCode_);
    if (page != nullptr) {
        Tabs(this)->setCurrentWidget(page->frame_);
    }
}

void TPageControl::AddPage(TTabSheet* page) {
    InCode guard(inCode_);
    Tabs(this)->addTab(page->frame_, ToQString(page->Caption()));
}

void TPageControl::PageCaptionChanged(TTabSheet* page) {
    QTabWidget* tabs = Tabs(this);
    tabs->setTabText(tabs->indexOf(page->frame_), ToQString(page->Caption()));
}

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl->Owner(), nullptr, MakeWidget<SheetWidget>()),
      pageControl_(pageControl),
      frame_(new QScrollArea) {
    // The sheet belongs to the page control, but Qt keeps its widget inside
    // a scroll frame in the tab widget's page stack. The frame fits the page
    // to the stack whenever that is large enough, so the frame shows only
    // where the page does not fit.
    AdoptParent(pageControl);
    frame_->setFrameShape(QFrame::NoFrame);
    frame_->setWidgetResizable(true);
    frame_->setWidget(Widget());
    // Pages show the window colour, so what is on them reads as it does on
    // the window (Fusion would show its lighter frame colour).
    Widget()->setAutoFillBackground(true);
    pageControl->AddPage(this);
}

TTabSheet::~TTabSheet() {
    // Taken apart from this side, the page leaves no empty frame behind;
    // taken apart by Qt, the frame is going already (the widget is gone).
    if (Object() != nullptr) {
        frame_->takeWidget();
        delete frame_;
    }
}

int TTabSheet::PageIndex() const {
    return Tabs(pageControl_)->indexOf(frame_);
}

TPoint TTabSheet::ContentExtent() const {
    TPoint placed;
    TPoint edges;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* control = Controls(i);
        if (control->Widget()->isHidden()) {
            continue;
        }
        switch (control->Align()) {
            case alNone:
                placed.X = std::max(placed.X, control->Left() + control->Width());
                placed.Y = std::max(placed.Y, control->Top() + control->Height());
                break;
            case alTop:
            case alBottom:
                edges.Y += control->Height();
                break;
            case alLeft:
            case alRight:
                edges.X += control->Width();
                break;
            case alClient:
                break;
        }
    }
    return TPoint{std::max(placed.X, edges.X), std::max(placed.Y, edges.Y)};
}

bool TTabSheet::TabVisible() const {
    return Tabs(pageControl_)->isTabVisible(PageIndex());
}

void TTabSheet::SetTabVisible(bool visible) {
    QTabWidget* tabs = Tabs(pageControl_);
    const int index = PageIndex();
    if (tabs->isTabVisible(index) == visible) {
        return;
    }
    InCode guard(pageControl_->inCode_);
    tabs->setTabVisible(index, visible);
    if (!visible && tabs->currentIndex() == index) {
        for (int i = 1; i < tabs->count(); ++i) {
            const int next = (index + i) % tabs->count();
            if (tabs->isTabVisible(next)) {
                tabs->setCurrentIndex(next);
                break;
            }
        }
    }
}

void TTabSheet::ApplyCaption() {
    pageControl_->PageCaptionChanged(this);
}

// ---------------------------------------------------------------- TProgressBar

TProgressBar::TProgressBar(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QProgressBar>>()) {
    auto* bar = static_cast<QProgressBar*>(Widget());
    bar->setTextVisible(false);
    Apply();
}

void TProgressBar::SetMin(int min) {
    min_ = min;
    max_ = std::max(max_, min_);
    Apply();
}

void TProgressBar::SetMax(int max) {
    max_ = max;
    min_ = std::min(min_, max_);
    Apply();
}

void TProgressBar::SetPosition(int position) {
    position_ = position;
    Apply();
}

void TProgressBar::Apply() {
    position_ = std::clamp(position_, min_, max_);
    auto* bar = static_cast<QProgressBar*>(Widget());
    // An empty range would make Qt show a busy bar; the framework shows an
    // empty one.
    bar->setRange(min_, max_ > min_ ? max_ : min_ + 1);
    bar->setValue(position_);
}

// ---------------------------------------------------------------- TTrackBar

TTrackBar::TTrackBar(TWinControl* parent)
    : TWinControl(parent, MakeWidget<ControlWidget<QSlider>>()) {
    auto* slider = static_cast<ControlWidget<QSlider>*>(Widget());
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setPageStep(2);
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider](int) {
        auto* self = LiveControl<TTrackBar>(slider);
        if (self != nullptr && self->OnChange) {
            RunHandler([self] { self->OnChange(self); });
        }
    });
}

int TTrackBar::Min() const {
    return static_cast<QSlider*>(Widget())->minimum();
}
int TTrackBar::Max() const {
    return static_cast<QSlider*>(Widget())->maximum();
}
int TTrackBar::Position() const {
    return static_cast<QSlider*>(Widget())->value();
}
void TTrackBar::SetMin(int min) {
    static_cast<QSlider*>(Widget())->setMinimum(min);
}
void TTrackBar::SetMax(int max) {
    static_cast<QSlider*>(Widget())->setMaximum(max);
}
void TTrackBar::SetPosition(int position) {
    static_cast<QSlider*>(Widget())->setValue(position);
}

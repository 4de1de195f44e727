#include "vcl/ComCtrls.h"

#include <QProgressBar>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

#include "vcl/ControlWidget.h"

namespace {

QTabWidget* Tabs(const TPageControl* control) {
    return static_cast<QTabWidget*>(control->Widget());
}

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
    QWidget* page = Tabs(this)->widget(index);
    auto* link = dynamic_cast<HostLink*>(page);
    return link != nullptr ? static_cast<TTabSheet*>(link->component) : nullptr;
}

TTabSheet* TPageControl::ActivePage() const {
    return Pages(Tabs(this)->currentIndex());
}

void TPageControl::SetActivePage(TTabSheet* page) {
    InCode guard(inCode_);
    if (page != nullptr) {
        Tabs(this)->setCurrentWidget(page->Widget());
    }
}

void TPageControl::AddPage(TTabSheet* page) {
    InCode guard(inCode_);
    Tabs(this)->addTab(page->Widget(), ToQString(page->Caption()));
}

void TPageControl::PageCaptionChanged(TTabSheet* page) {
    QTabWidget* tabs = Tabs(this);
    tabs->setTabText(tabs->indexOf(page->Widget()), ToQString(page->Caption()));
}

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl->Owner(), nullptr, MakeWidget<ControlWidget<QWidget>>()),
      pageControl_(pageControl) {
    // The sheet belongs to the page control, but Qt keeps its widget inside
    // the tab widget's page stack.
    AdoptParent(pageControl);
    // Pages show the window colour, so what is on them reads as it does on
    // the window (Fusion would show its lighter frame colour).
    Widget()->setAutoFillBackground(true);
    pageControl->AddPage(this);
}

int TTabSheet::PageIndex() const {
    return Tabs(pageControl_)->indexOf(Widget());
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

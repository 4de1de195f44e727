/*
 * Maps forms and the application object onto Qt. Each TForm owns a top-level FormWidget whose
 * close, key and show events call back into the form through RunHandler. The widget holds only the
 * client area; Width and Height add a computed frame, sizes are clamped to the screen's available
 * area, and windows are moved back onto the screens. Both the window's close button and Close go
 * through CloseRequested. RunModalLoop runs a nested message loop inside ShowModalWhile, which
 * also serves scripted sessions. TApplication keeps its created forms, the first one as main form,
 * and points the global Application at itself while it exists.
 */
#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <exception>

#include "Screen.h"
#include "vcl/ControlWidget.h"
#include "vcl/Dialogs.h"
#include "vcl/ModalService.h"
#include "vcl/StdCtrls.h"
#include "win/Messages.h"

namespace {

TApplication& DefaultApplication() {
    // This is the fallback application, made on first use. Application points to it until a
    // program makes its own, and again once that one is destroyed.
    static TApplication application;
    return application;
}

}  // namespace

TApplication* Application = &DefaultApplication();

void ShowHandlerException(const std::exception* error) {
    // A null error gives an empty message, to which ShowException adds no full stop.
    Application->ShowException(error != nullptr ? error->what() : "");
}

// ---------------------------------------------------------------- TForm

class FormWidget : public ControlWidget<QWidget> {
public:
    explicit FormWidget(QWidget* parent) { setParent(parent, Qt::Window); }

protected:
    void closeEvent(QCloseEvent* event) override {
        auto* form = LiveControl<TForm>(this);
        // With no live form the close simply goes ahead.
        if (form == nullptr) {
            event->accept();
            return;
        }
        bool closes = true;
        RunHandler([&] { closes = form->CloseRequested(); });
        // Ignoring the event keeps the window open when OnCloseQuery refuses or OnClose answers
        // caNone.
        if (closes) {
            event->accept();
        } else {
            event->ignore();
        }
    }
    // Enter and Escape that no control took (a button without the focus, a
    // label, an edit, the form itself) reach the form: Enter presses its
    // default button, Escape closes a modal form, which so changes nothing.
    void keyPressEvent(QKeyEvent* event) override {
        auto* form = LiveControl<TForm>(this);
        // Key_Return is the main Enter key and Key_Enter the keypad one. When no default button is
        // pressed, the key goes on to the Escape test and then to the base class.
        if (form != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            bool pressed = false;
            RunHandler([&] { pressed = form->PressDefaultButton(); });
            if (pressed) {
                event->accept();
                return;
            }
        }
        if (form != nullptr && event->key() == Qt::Key_Escape && form->ShownModally()) {
            event->accept();
            // Close runs CloseRequested, so OnCloseQuery can still keep the form open; the key is
            // consumed either way.
            RunHandler([form] { form->Close(); });
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        // The base handler runs first, and OnShow runs on each showing of the window.
        QWidget::showEvent(event);
        auto* form = LiveControl<TForm>(this);
        if (form != nullptr && form->OnShow) {
            RunHandler([form] { form->OnShow(form); });
        }
    }
};

namespace {

QWidget* OwnerWidget(TComponent* owner) {
    auto* form = dynamic_cast<TForm*>(owner);
    // Only a form owner gives a parent widget. Any other owner, or none, makes a parentless
    // window; the Qt::Window flag keeps a child form a separate window.
    return form != nullptr ? form->Widget() : nullptr;
}

QRect ToRect(const ScreenArea& area) {
    return QRect(area.left, area.top, area.width, area.height);
}

long long AreaOf(const QRect& rect) {
    // An empty intersection counts as 0. long long keeps large products, such as 40000 by 40000,
    // from overflowing int.
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

// The available area of the screen the window lies most on; where it lies on
// none, that of the screen nearest to it.
QRect AreaFor(const QRect& window) {
    const std::vector<ScreenArea> areas = ScreenAvailableAreas();
    QRect best = ToRect(areas.front());
    long long bestOverlap = 0;
    long long bestDistance = -1;
    for (const ScreenArea& area : areas) {
        const QRect rect = ToRect(area);
        const long long overlap = AreaOf(rect.intersected(window));
        const QPoint gap = rect.center() - window.center();
        const long long distance =
            static_cast<long long>(gap.x()) * gap.x() + static_cast<long long>(gap.y()) * gap.y();
        // The largest overlap wins; until any screen overlaps, the nearest centre by squared
        // distance wins. For example, an 800-wide window at x 1800 over two 1920-wide screens
        // overlaps the first by 120 and the second by 680 columns, so the second is chosen.
        if (overlap > bestOverlap ||
            (bestOverlap == 0 && overlap == 0 && (bestDistance < 0 || distance < bestDistance))) {
            best = rect;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// Whether every part of the window lies on some screen's available area.
bool LiesOnScreens(const QRect& window) {
    // What is left after removing every area is off-screen. A window spread over two screens
    // counts as on-screen when together they cover it.
    QRegion outside(window);
    for (const ScreenArea& area : ScreenAvailableAreas()) {
        outside -= ToRect(area);
    }
    return outside.isEmpty();
}

}  // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner, nullptr, MakeWidget<FormWidget>(OwnerWidget(owner))),
      pixelsPerInch_(ScreenPixelsPerInchOf(Widget())) {
    // A form starts hidden until SetVisible(true).
    visible_ = false;
    // The framework's form font: Tahoma, 8 points at the screen's scale.
    TFont& font = Font();
    font.SetName("Tahoma");
    font.SetSize(8);
    // This applies flags for the defaults: bsSizeable with all three border icons.
    ApplyWindowFlags();
}

TForm::~TForm() {
    // Unregistering keeps TApplication from deleting the form a second time and from keeping a
    // dangling main form.
    Application->RemoveForm(this);
}

int TForm::FrameWidth() const {
    // Both sides of the frame count: 6 pixels wide and, with the 22-pixel caption, 28 high at 96
    // pixels per inch.
    return borderStyle_ == bsNone ? 0 : ScaleDesignValue(2 * 3, pixelsPerInch_);
}

int TForm::FrameHeight() const {
    return borderStyle_ == bsNone ? 0 : ScaleDesignValue(2 * 3 + 22, pixelsPerInch_);
}

int TForm::Left() const {
    return Widget()->x();
}
int TForm::Top() const {
    return Widget()->y();
}
int TForm::Width() const {
    return ClientWidth() + FrameWidth();
}
int TForm::Height() const {
    return ClientHeight() + FrameHeight();
}
int TForm::ClientWidth() const {
    return Widget()->width();
}
int TForm::ClientHeight() const {
    return Widget()->height();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    Widget()->move(left, top);
    // At 96 pixels per inch, SetBounds with 400 by 300 gives a client area of 394 by 272.
    ApplySize(width - FrameWidth(), height - FrameHeight());
}

void TForm::SetClientSize(int width, int height) {
    ApplySize(width, height);
}

void TForm::SetDesignClientSize(int width, int height) {
    ApplySize(ScaleDesignValue(width, pixelsPerInch_), ScaleDesignValue(height, pixelsPerInch_));
}

void TForm::ApplySize(int clientWidth, int clientHeight) {
    // The whole window, at least 1 by 1, picks the screen. The client size is then cut to that
    // area less the frame: with a 1040-high area and a 28-high frame, a client height of 1200
    // becomes 1012. The inner std::max keeps the upper bound from going below zero, as std::clamp
    // needs.
    const QRect area = AreaFor(QRect(Left(), Top(), std::max(1, clientWidth + FrameWidth()),
                                     std::max(1, clientHeight + FrameHeight())));
    clientWidth = std::clamp(clientWidth, 0, std::max(0, area.width() - FrameWidth()));
    clientHeight = std::clamp(clientHeight, 0, std::max(0, area.height() - FrameHeight()));
    QWidget* widget = Widget();
    // The comparison is made before the size is applied, so KeepOnScreen runs only on a real
    // change of size.
    const bool resized = widget->size() != QSize(clientWidth, clientHeight);
    // A sizeable form has its limits cleared so the user can resize it; every other style gets a
    // fixed size that the user cannot drag.
    if (borderStyle_ == bsSizeable) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget->resize(clientWidth, clientHeight);
    } else {
        widget->setFixedSize(clientWidth, clientHeight);
    }
    // A move alone (the user dragging the window) is left alone.
    if (resized && widget->isVisible()) {
        KeepOnScreen();
    }
}

void TForm::CenterOnScreen() {
    const QRect area = AreaFor(QRect(Left(), Top(), Width(), Height()));
    Widget()->move(area.x() + (area.width() - Width()) / 2,
                   area.y() + (area.height() - Height()) / 2);
}

void TForm::KeepOnScreen() {
    const QRect window(Left(), Top(), Width(), Height());
    if (LiesOnScreens(window)) {
        return;
    }
    const QRect area = AreaFor(window);
    // Each edge is pulled into the area. For example, with an area from 0 to 1920 and Width 800, a
    // window at x 1500 moves to 1120.
    Widget()->move(std::max(area.x(), std::min(window.x(), area.x() + area.width() - Width())),
                   std::max(area.y(), std::min(window.y(), area.y() + area.height() - Height())));
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    // Sizes are applied again because bsNone has no frame and the style decides between a fixed
    // and a resizable size.
    ApplyWindowFlags();
    ApplySize(ClientWidth(), ClientHeight());
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    QWidget* widget = Widget();
    // setWindowFlags hides a visible widget, so a shown form is shown again afterwards.
    const bool visible = widget->isVisible();
    Qt::WindowFlags flags = borderStyle_ == bsDialog ? Qt::Dialog : Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint makes only the buttons added below appear. Minimize is added for any
        // style but a dialog, maximize only for a sizeable form, and both only with the system
        // menu.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if ((borderIcons_ & biSystemMenu) != 0) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderStyle_ != bsDialog && (borderIcons_ & biMinimize) != 0) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (borderStyle_ == bsSizeable && (borderIcons_ & biMaximize) != 0) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    widget->setWindowFlags(flags);
    if (visible) {
        widget->show();
    }
}

void TForm::ApplyCaption() {
    Widget()->setWindowTitle(ToQString(Caption()));
}

void TForm::SetVisible(bool visible) {
    visible_ = visible;
    QWidget* widget = Widget();
    if (!visible) {
        widget->hide();
        return;
    }
    // Centring happens only on the first showing with poScreenCenter; every showing is still kept
    // on screen.
    if (!shownOnce_ && position_ == poScreenCenter) {
        CenterOnScreen();
    }
    KeepOnScreen();
    shownOnce_ = true;
    widget->show();
}

TWindowState TForm::WindowState() const {
    const Qt::WindowStates state = Widget()->windowState();
    // Qt can set both flags on a maximized window that is minimized, so minimized is tested first.
    if (state & Qt::WindowMinimized) {
        return wsMinimized;
    }
    return (state & Qt::WindowMaximized) ? wsMaximized : wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    // Other state bits are kept and only minimized and maximized are replaced; wsNormal clears
    // both.
    Qt::WindowStates flags = Widget()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMinimized) {
        flags |= Qt::WindowMinimized;
    } else if (state == wsMaximized) {
        flags |= Qt::WindowMaximized;
    }
    Widget()->setWindowState(flags);
}

bool TForm::StartSystemMove() {
    QWindow* window = Widget()->windowHandle();
    // A form that has no native window yet answers false.
    return window != nullptr && window->startSystemMove();
}

bool TForm::CloseRequested() {
    bool canClose = true;
    if (OnCloseQuery) {
        OnCloseQuery(this, canClose);
    }
    if (!canClose) {
        return false;
    }
    // The action starts as caHide. Any answer other than caNone or caFree only hides the form,
    // caMinimize included.
    TCloseAction action = caHide;
    if (OnClose) {
        OnClose(this, action);
    }
    if (action == caNone) {
        return false;
    }
    visible_ = false;
    // A modal form closed without a result answers mrCancel.
    if (shownModally_ && modalResult_ == mrNone) {
        modalResult_ = mrCancel;
    }
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else if (action == caFree) {
        // A freed form is deleted later, so the close still in progress can finish first.
        Widget()->deleteLater();
    }
    return true;
}

void TForm::Close() {
    if (CloseRequested()) {
        // Hiding here is done by hand; a close through the window's close button is hidden by Qt
        // when the event is accepted.
        Widget()->hide();
    }
}

TModalResult TForm::ShowModal() {
    return Modal().ShowModal(*this);
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (shownModally_ && result != mrNone) {
        // Hiding ends a running modal loop, whose condition tests visibility.
        Widget()->hide();
    }
}

TModalResult TForm::RunModalLoop() {
    // QPointer notices when the widget is deleted during the loop. ApplicationModal blocks input
    // to the other windows, and the loop runs until the form is hidden, given a result or deleted.
    QPointer<QWidget> widget(Widget());
    widget->setWindowModality(Qt::ApplicationModal);
    const TModalResult result = ShowModalWhile([&] {
        while (widget && widget->isVisible() && modalResult_ == mrNone) {
            WaitAndProcessMessages();
        }
    });
    if (widget) {
        widget->setWindowModality(Qt::NonModal);
    }
    return result;
}

TModalResult TForm::ShowModalWhile(const std::function<void()>& session) {
    QPointer<QWidget> widget(Widget());
    // Clearing the result keeps a result from an earlier showing from ending this one at once.
    modalResult_ = mrNone;
    shownModally_ = true;
    SetVisible(true);
    session();
    if (!widget) {
        // A widget deleted during the session gives mrCancel at once.
        return mrCancel;
    }
    shownModally_ = false;
    widget->hide();
    visible_ = false;
    if (modalResult_ == mrNone) {
        modalResult_ = mrCancel;
    }
    return modalResult_;
}

namespace {

TButton* DefaultButtonIn(const TWinControl& control, const QWidget* window) {
    // The search is depth-first in child order. The first button that is default, enabled and
    // visible within the form wins, so one inside a hidden panel is skipped.
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl* child = control.Controls(i);
        if (auto* button = dynamic_cast<TButton*>(child)) {
            if (button->Default() && button->Enabled() && button->Widget()->isVisibleTo(window)) {
                return button;
            }
        }
        if (auto* inner = dynamic_cast<TWinControl*>(child)) {
            if (TButton* found = DefaultButtonIn(*inner, window)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

bool TForm::PressDefaultButton() {
    TButton* button = DefaultButtonIn(*this, Widget());
    if (button == nullptr) {
        return false;
    }
    button->Click();
    return true;
}

TCanvas* TForm::Canvas() {
    if (!canvasBitmap_) {
        // The canvas only measures text, so a 1 by 1 bitmap is enough. It is made once, and the
        // font is copied on each call so that changes to the form's font apply.
        canvasBitmap_ = std::make_unique<TBitmap>(1, 1);
    }
    TCanvas* canvas = canvasBitmap_->Canvas();
    canvas->Font().Assign(Font());
    return canvas;
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() = default;

TApplication::TApplication(int& argc, char** argv) {
    // A save past the user's file-size limit (ulimit -f) fails as on a full
    // disk and is reported, with the edits still in the window: by default
    // the signal that comes with it would end the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // The programs scale their windows by the screen's pixels per inch
    // themselves, as they were designed to; Qt must not scale them again.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    // Ending the program is left to Terminate, which closing the main form calls.
    QApplication::setQuitOnLastWindowClosed(false);
    // The previous application is kept so the destructor can restore it.
    previous_ = Application;
    Application = this;
}

TApplication::~TApplication() {
    // Forms are deleted newest first. Each is popped and unmarked as main form before its delete,
    // so the RemoveForm call made by its destructor finds nothing left to do.
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        forms_.pop_back();
        if (form == mainForm_) {
            mainForm_ = nullptr;
        }
        delete form;
    }
    if (Application == this) {
        Application = previous_ != nullptr ? previous_ : &DefaultApplication();
    }
    // The Qt application goes last, after every form's widgets.
    qtApplication_.reset();
}

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
}

void TApplication::RemoveForm(TForm* form) {
    // Every entry for the form is removed. A removed main form is not replaced by another form.
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form) {
        mainForm_ = nullptr;
    }
}

void TApplication::StartUp(const std::function<void()>& createMainForm,
                           const std::function<void()>& beforeRun) {
    try {
        Initialize();
        SetMainFormOnTaskBar(true);
        createMainForm();
        if (beforeRun) {
            beforeRun();
        }
        Run();
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("");
    }
}

void TApplication::Run() {
    // Nothing is shown when there is no main form or when Terminate was already called, for
    // example from beforeRun.
    if (mainForm_ == nullptr || terminated_) {
        return;
    }
    mainForm_->Show();
    // Showing the main form may itself terminate the program. exec runs only when some Qt
    // application exists.
    if (!terminated_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::exec();
    }
}

void TApplication::Terminate() {
    // The flag is set first so that a later Run starts no loop.
    terminated_ = true;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::exit(0);
    }
}

void TApplication::ProcessMessages() {
    ::ProcessMessages();
}

void TApplication::SetIcon(const std::vector<const TBitmap*>& sizes) {
    QIcon icon;
    for (const TBitmap* bitmap : sizes) {
        icon.addPixmap(QPixmap::fromImage(bitmap->Image()));
    }
    QApplication::setWindowIcon(icon);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return Modal().MessageBox(MessageBoxRequest{text, caption, flags});
}

void TApplication::ShowException(const std::string& message) {
    std::string text = message;
    // A full stop is added only when the last byte is above '.'. For example, "Disk full" gets
    // one, but "Failed!" and "done)" do not, since '!' and ')' sort below '.'. Bytes of UTF-8
    // letters, at 0x80 or above, also get one.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    // The application's title serves as the box's caption.
    MessageBox(text, title_, MB_OK | MB_ICONERROR);
}

#pragma once
// Forms and the application object.
//
// A form's Width and Height are those of the whole window as the framework
// counts them: the client area plus a single-border frame with its caption
// (3 pixels of border on each side and a 22-pixel caption at 96 pixels per
// inch, scaled with the screen). The window manager draws the real frame;
// the client area is what the programs' layouts are made for, so a program
// that sets a window height gets the client height it was designed for.
//
// A form never grows past the available area of its screen (panels and docks
// stay uncovered): a larger size is cut to it, and a page control's pages
// scroll what no longer fits. A form that is shown, or resized while shown,
// with any part off every screen is moved back onto the screen it lies most
// on; a position that fits is kept, and so is a window the user drags.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "win/MessageWindow.h"

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window. Messages posted to its Handle() reach Dispatch on the
// GUI thread, also while a modal box or dialog is open.
class TForm : public TWinControl, public MessageWindow {
public:
    // A form owned by another form stays above it and is destroyed with it.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Pixels per inch of the screen the form was made on: the one scale of
    // its design values and of every size the program computes, applied on
    // top of nothing but the device pixel ratio Qt applies itself.
    int PixelsPerInch() const { return pixelsPerInch_; }

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientSize(int width, int height);
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    // The client size of the form's design at 96 pixels per inch.
    void SetDesignClientSize(int width, int height);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    void SetBorderIcons(TBorderIcons icons);
    // poScreenCenter centres the form when it is first shown.
    void SetPosition(TPosition position) { position_ = position; }
    // Centres the form in the available area of the screen it lies most on.
    void CenterOnScreen();
    // wsMinimized leaves the window in the task bar, from where the user
    // brings it back.
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // Lets the window manager move the window with the mouse until the
    // button that is held is released. False where it offers no such move
    // (the program then moves the window itself).
    bool StartSystemMove();

    void SetVisible(bool visible) override;
    // Runs OnCloseQuery, then, unless it refused, OnClose; unless that
    // answers caNone the form is hidden, and closing the application's main
    // form ends the application.
    void Close();
    // Shows the form modally through the modal service and returns the
    // modal result.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // A non-zero result ends a modal showing.
    void SetModalResult(TModalResult result);
    // The production modal showing: a message loop in which posted messages,
    // timers and input go on until the modal result is set or the form is
    // closed.
    TModalResult RunModalLoop();
    // The scripted modal showing: the form is shown as a modal one while
    // `session` runs, then hidden; mrCancel unless a modal result was set.
    TModalResult ShowModalWhile(const std::function<void()>& session);
    // While the form is shown modally, Escape closes it as its window's
    // close button does, and closing it answers mrCancel.
    bool ShownModally() const { return shownModally_; }

    // What Enter does in the form: presses its default button (TButton) when
    // one can be seen and is enabled. True when it pressed one.
    bool PressDefaultButton();

    // A canvas with the form's font, for measuring text.
    TCanvas* Canvas();

    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnShow;

protected:
    void ApplyCaption() override;

private:
    friend class FormWidget;
    bool CloseRequested();
    int FrameWidth() const;
    int FrameHeight() const;
    void ApplyWindowFlags();
    void ApplySize(int clientWidth, int clientHeight);
    void KeepOnScreen();

    int pixelsPerInch_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    bool shownOnce_ = false;
    TModalResult modalResult_ = mrNone;
    bool shownModally_ = false;
    std::unique_ptr<TBitmap> canvasBitmap_;
};

class TApplication {
public:
    // The application object of tests, which make their own Qt application.
    TApplication();
    // The program's application object: makes the Qt application and stands
    // in for `Application` until it is destroyed, which destroys the forms it
    // created.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool onTaskBar) { mainFormOnTaskBar_ = onTaskBar; }
    TForm* MainForm() const { return mainForm_; }

    // Creates a form owned by the application; the first one becomes the
    // main form.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(nullptr);
        AddForm(reference);
    }

    // The program's start: makes the main form with `createMainForm`, runs
    // `beforeRun` when given (benchmarks and tools hook in there), then the
    // message loop. An exception that escapes is shown in the exception box,
    // and the program ends without running the loop.
    void StartUp(const std::function<void()>& createMainForm,
                 const std::function<void()>& beforeRun);

    // Shows the main form and handles messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();

    // The icon of every window and of the notification area, in the sizes
    // given (the desktop picks the one that suits).
    void SetIcon(const std::vector<const TBitmap*>& sizes);

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // The exception box: the message (with a full stop added) under the
    // application's title.
    void ShowException(const std::string& message);

private:
    friend class TForm;
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);

    std::unique_ptr<class QApplication> qtApplication_;
    TApplication* previous_ = nullptr;
    std::string title_;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
};

// The application object in use; never null.
extern TApplication* Application;

#pragma once
// The answerer that tests and screenshot tools install in place of Qt's
// dialogs. It records every box and dialog shown and answers it from its
// script; what is shown with no answer left gets the safe default (what
// Escape gives in a box: OK for a plain box, No for a question, Cancel
// where there is one; Cancel for a dialog, mrCancel for a form, no choice
// for a menu).
//
// Like a real box, a shown box lets the messages that are already posted be
// handled before it is answered.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/ModalService.h"

class ScriptedModal : public ModalService {
public:
    struct Shown {
        enum Kind { Box, File, Color, Form, Menu };
        Kind What = Box;
        MessageBoxRequest BoxRequest;
        // The texts of the boxes that were open when this one was shown.
        std::vector<std::string> OpenBoxes;
        FileDialogRequest FileRequest;
        TColor InitialColor = 0;
        TForm* ShownForm = nullptr;
        std::string FormCaption;
        TPopupMenu* ShownMenu = nullptr;
        TPoint MenuAt;  // screen position of the menu's top-left corner
    };

    // Installs itself; the destructor puts back what was installed before.
    ScriptedModal();
    ~ScriptedModal() override;
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    // Answers, each used once, in order.
    void AnswerBox(int button);  // IDOK, IDYES, IDNO, IDCANCEL
    // Answers the next box with a key, as a real box answers it.
    void AnswerBoxWithKey(BoxKey key);
    void AnswerFile(const std::string& path);  // an empty path cancels
    void AnswerColor(TColor color);
    void CancelColor();
    // Acts inside the shown form (clicks, typing) while it is visible; the
    // form's modal result is then returned (mrCancel when it set none).
    void AnswerForm(std::function<void(TForm&)> action);
    // Chooses the item with that index from the next popup menu (-1 closes
    // it without a choice).
    void AnswerMenu(int item);
    // Runs while the next box or dialog is shown, before it is answered.
    void WhileShown(std::function<void()> action);

    const std::vector<Shown>& Log() const { return log_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> BoxTexts() const;
    void ClearLog() { log_.clear(); }

    int MessageBox(const MessageBoxRequest& request) override;
    bool FileDialog(const FileDialogRequest& request, std::string& fileName) override;
    bool ColorDialog(TColor& color) override;
    int ShowModal(TForm& form) override;
    int PopupMenu(TPopupMenu& menu, int x, int y) override;

private:
    void Showing();

    ModalService* previous_;
    std::vector<Shown> log_;
    std::vector<std::string> openBoxes_;
    std::deque<std::function<int(unsigned flags)>> boxes_;
    std::deque<std::string> files_;
    std::deque<std::pair<bool, TColor>> colors_;
    std::deque<std::function<void(TForm&)>> forms_;
    std::deque<int> menus_;
    std::deque<std::function<void()>> whileShown_;
};

// Presses and releases a mouse button at (x, y) inside a control, through the
// same path as a real click: the mouse cursor moves there, and the widget
// under the point (the control's own or one inside it) gets the events.
void ClickAt(TControl& control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
// A double click with the left button at (x, y), after which the button is
// released.
void DoubleClickAt(TControl& control, int x, int y, TShiftState shift = 0);

// Where a user can reach a control: whether the middle of the control lies
// inside its window's client area and no other widget covers it there (a
// part scrolled out of view or cut off by the window's edge is not reached).
bool CanBeClicked(const TControl& control);

// Turns the wheel by `delta` (120 a notch, positive away from the user) with
// the mouse at (x, y) inside a control, as the window system delivers it: to
// the control, then to each parent in turn until one takes it. True when
// one did.
bool WheelAt(TControl& control, int x, int y, int delta, TShiftState shift = 0);

#pragma once
// The answerer that tests and screenshot tools install in place of Qt's
// dialogs. It records every box and dialog shown and answers it from its
// script; what is shown with no answer left gets the safe default (OK for a
// plain box, No for a question, Cancel for a dialog, mrCancel for a form).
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
        enum Kind { Box, File, Color, Form };
        Kind What = Box;
        MessageBoxRequest BoxRequest;
        // The texts of the boxes that were open when this one was shown.
        std::vector<std::string> OpenBoxes;
        FileDialogRequest FileRequest;
        TColor InitialColor = 0;
        TForm* ShownForm = nullptr;
        std::string FormCaption;
    };

    // Installs itself; the destructor puts back what was installed before.
    ScriptedModal();
    ~ScriptedModal() override;
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    // Answers, each used once, in order.
    void AnswerBox(int button);                // IDOK, IDYES, IDNO, IDCANCEL
    void AnswerFile(const std::string& path);  // an empty path cancels
    void AnswerColor(TColor color);
    void CancelColor();
    // Acts inside the shown form (clicks, typing) while it is visible; the
    // form's modal result is then returned (mrCancel when it set none).
    void AnswerForm(std::function<void(TForm&)> action);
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

private:
    void Showing();

    ModalService* previous_;
    std::vector<Shown> log_;
    std::vector<std::string> openBoxes_;
    std::deque<int> boxes_;
    std::deque<std::string> files_;
    std::deque<std::pair<bool, TColor>> colors_;
    std::deque<std::function<void(TForm&)>> forms_;
    std::deque<std::function<void()>> whileShown_;
};

// Presses and releases a mouse button at (x, y) inside a control, through the
// same path as a real click.
void ClickAt(TControl& control, int x, int y, TMouseButton button = mbLeft);

#pragma once
// Message boxes and the common dialogs. All of them are shown through the
// modal service (ModalService.h), so tests can answer them.

#include <string>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_BUTTON_MASK = 0x0F;
constexpr unsigned MB_ICON_MASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A plain box with an OK button under the application's title.
void ShowMessage(const std::string& text);
// A plain box for something a device or timer can raise again and again: a
// box runs a message loop, so the next failed write or unasked reply would
// otherwise open the same box inside it, one level deeper each time, until
// the stack runs out. At most one box of a text is open at a time; a repeat
// while it is open is dropped. False when dropped (nothing was shown).
bool ShowMessageOnce(const std::string& text);
// A box with the given caption, buttons and icon; returns the button pressed.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

enum TOpenOption : unsigned {
    ofFileMustExist = 1,
    ofPathMustExist = 2,
    ofOverwritePrompt = 4,
};
using TOpenOptions = unsigned;

// The open-file dialog. Filter holds pairs of description and pattern in the
// framework's form: "Firmware File(*.orv)|*.orv|All file(*.*)|*.*".
// Patterns match regardless of letter case.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string FileName;
    TOpenOptions Options = 0;

    // True when the user chose a file (in FileName).
    bool Execute();

protected:
    virtual bool Saving() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

protected:
    bool Saving() const override { return true; }
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

    TColor Color = clBlack;
    // True when the user chose a colour (in Color); Color is kept on Cancel.
    bool Execute();
};

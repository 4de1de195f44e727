#pragma once
// Everything modal goes through one replaceable service: message boxes, the
// open and save dialogs, the colour dialog, popup menus and the modal showing
// of forms.
// Production uses Qt's dialogs; tests install an answerer (ScriptedModal)
// that records what was shown and answers it.

#include <string>
#include <vector>

#include "vcl/Graphics.h"

class TForm;
class TPopupMenu;

struct MessageBoxRequest {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;  // MB_ buttons and icon (Dialogs.h)
};

// The keys a message box answers besides its buttons.
enum class BoxKey { Enter, Escape };
// What a key gives in a message box, in Qt's boxes and the scripted ones
// alike. Enter: the default button, the first one, or the second with
// MB_DEFBUTTON2. Escape, and the window's close button: the way out that
// changes nothing, No in a Yes/No question, Cancel where there is one, OK in
// a plain box.
int BoxAnswerTo(BoxKey key, unsigned flags);

struct FileFilter {
    std::string Description;  // "Firmware File(*.orv)"
    std::string Pattern;      // "*.orv"; several separated by ';'
};

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind DialogKind = Open;
    std::string Title;
    std::vector<FileFilter> Filters;
    int FilterIndex = 1;  // 1-based, as the framework counts
    std::string DefaultExt;
    std::string FileName;
    bool FileMustExist = false;
    bool OverwritePrompt = false;
};

class ModalService {
public:
    virtual ~ModalService() = default;
    // Returns the button pressed: IDOK, IDCANCEL, IDYES, IDNO (Dialogs.h).
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // True with the chosen path in `fileName`; false when cancelled.
    virtual bool FileDialog(const FileDialogRequest& request, std::string& fileName) = 0;
    // True with the chosen colour in `color` (which holds the initial one);
    // false when cancelled.
    virtual bool ColorDialog(TColor& color) = 0;
    virtual int ShowModal(TForm& form) = 0;
    // Shows the menu with its top-left corner at a screen position; returns
    // the index of the item chosen, -1 when it was closed without a choice
    // (what a service that shows no menus answers).
    virtual int PopupMenu(TPopupMenu& menu, int x, int y);
};

ModalService& Modal();
// Installs `service` (null: Qt's dialogs again) and returns the one installed
// before (null when that was Qt's).
ModalService* SetModalService(ModalService* service);

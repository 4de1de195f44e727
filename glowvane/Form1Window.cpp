// The window's own handling: hiding into the notification area and coming
// back, the icon's mouse and menu, and moving the borderless window by its
// spectrum.
#include "Form1.h"
#include "vcl/Mouse.h"
#include "vcl/TrayIcon.h"

void TForm1::AddTrayIcon(bool Add) {
    NotifyIconData data;
    data.Window = Handle();
    data.Id = 0;
    data.CallbackMessage = WM_TRAY_ICON;
    data.Tip = AppTitle;
    // The notification area opens the menu itself where it reports no
    // right click.
    data.Menu = PopMenu1;
    Shell_NotifyIcon(Add ? NIM_ADD : NIM_MODIFY, data);
}

// Where there is no notification area an icon would never show, and the
// window, hidden, could not be brought back (nor started again: a second
// start ends at once). It goes to the task bar instead.
void TForm1::SpeedButton3Click(TObject*) {
    if (!NotificationAreaAvailable()) {
        SetWindowState(wsMinimized);
        return;
    }
    AddTrayIcon(true);
    SetVisible(false);
    State->HiddenToTray = 1;
}

void TForm1::ShowWindow1Click(TObject*) {
    NotifyIconData data;
    data.Window = Handle();
    data.Id = 0;
    Shell_NotifyIcon(NIM_DELETE, data);
    SetVisible(true);
    State->HiddenToTray = 0;
}

// A click on the icon still queued when the window closed neither opens the
// menu nor brings the window back.
void TForm1::OnTrayIcon(TMessage& Message) {
    if (Message.Msg == WM_TRAY_ICON && Closing == 0) {
        if (Message.LParam == static_cast<LPARAM>(WM_LBUTTONUP)) {
            ShowWindow1Click(this);
        } else if (Message.LParam == static_cast<LPARAM>(WM_RBUTTONUP)) {
            const TPoint at = CursorPos();
            PopMenu1->Popup(at.X, at.Y);
        }
    }
    TForm::Dispatch(Message);
}

// Only the left button drags. The window manager moves the window where it
// offers that; elsewhere the window follows the mouse until the button is
// released.
void TForm1::pb1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) {
        return;
    }
    dragging_ = !StartSystemMove();
    dragFrom_ = TPoint{X, Y};
}

void TForm1::pb1MouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (!dragging_ || (Shift & ssLeft) == 0) {
        dragging_ = false;
        return;
    }
    // The point under the mouse stays where it was taken.
    SetBounds(Left() + X - dragFrom_.X, Top() + Y - dragFrom_.Y, Width(), Height());
}

void TForm1::pb1MouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbLeft) {
        dragging_ = false;
    }
}

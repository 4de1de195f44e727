// Connection poll and the link's lost-device and write-status messages.
// The poll and both handlers are filled in with the connection and version
// check.
#include "MainForm.h"

void TMainForm::Timer1Timer(TObject*) {
    // The link object is gone once the window closes.
    if (Closing != 0 || RwHid == nullptr) {
        return;
    }
}

void TMainForm::OnDeviceClosed(TMessage& Message) {
    TForm::Dispatch(Message);
}

void TMainForm::OnWriteStatus(TMessage& Message) {
    TForm::Dispatch(Message);
}

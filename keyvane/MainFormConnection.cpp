// Connecting on its own: the poll while no device is open, the lost device,
// write statuses, the keyboard's version check and the window titles.
#include <cstring>

#include "MainForm.h"
#include "ProtocolCodes.h"
#include "VersionCheck.h"
#include "WindowCaptions.h"
#include "vcl/Dialogs.h"

void TMainForm::Timer1Timer(TObject*) {
    // The link object is gone once the window closes.
    if (Closing != 0 || RwHid == nullptr) {
        return;
    }
    if (RwHid->GetLinkState() != LINK_NONE || !RwHid->OpenDevice()) {
        return;
    }
    Timer1->SetEnabled(false);
    RwHid->StartReader();
    if (RwHid->GetLinkState() == LINK_KEYBOARD) {
        SendCommand(CMD_GET_VERSION, 0, 0);
    } else {
        SendCommand(BL_CMD_GET_VERSION, 0, 0);
    }
}

// Buttons waiting for a reply stay disabled, the configuration areas and
// the system tab's buttons keep their state; only half-received replies are
// dropped, since the next device starts its replies afresh.
void TMainForm::OnDeviceClosed(TMessage& Message) {
    ++DeviceLosses;
    Assemblers.ResetAll();
    EndDownloads(0);
    if (RwHid != nullptr) {
        RwHid->ClearDevice();
    }
    SetCaption(kDisconnectedCaption);
    Timer1->SetEnabled(true);
    TForm::Dispatch(Message);
}

void TMainForm::OnWriteStatus(TMessage& Message) {
    if (Message.WParam == HID_WRITE_ERROR) {
        TForm::Dispatch(Message);
        ShowMessageOnce(LookupText(210));
        return;
    }
    if (Message.WParam == HID_WRITE_DONE) {
        ++WriterEnds;
    }
    // A long firmware upload can take more than one writer run, each
    // counting from 1, so the bar follows the reports written since
    // flashing began.
    if (RwHid != nullptr && RwHid->GetLinkState() == LINK_BOOT_LOADER &&
        Message.WParam == HID_WRITE_PROGRESS && Flashing != 0) {
        ++FlashReportsWritten;
        ProgressBar1->SetPosition(static_cast<int>(FlashReportsWritten));
    }
    TForm::Dispatch(Message);
}

bool TMainForm::RequireLink(LinkState State) {
    if (RwHid != nullptr && RwHid->GetLinkState() == State) {
        return true;
    }
    ShowMessage(LookupText(211));
    return false;
}

bool TMainForm::RequireAnyLink() {
    if (RwHid != nullptr && RwHid->GetLinkState() != LINK_NONE) {
        return true;
    }
    ShowMessage(LookupText(211));
    return false;
}

void TMainForm::OnKeyboardVersion(const std::uint8_t Frame[64]) {
    std::memcpy(KeyboardVersion, Frame, sizeof KeyboardVersion);
    const std::uint8_t hardware = Frame[1];
    const std::uint8_t firmware = Frame[2];
    const std::uint8_t bootLoader = Frame[3];
    CompatFlags = CompatibilityFlags(hardware, firmware, bootLoader);
    if (CompatFlags != 0) {
        // Setting the tab in code fires no change handler; it is called here
        // so that the height follows as after a click on the tab.
        PageControl1->SetActivePage(TabSheet13);
        PageControl1Change(PageControl1);
        Button38->SetEnabled(false);
        Button48->SetEnabled(false);
        // A reply repeated while the box is open leaves the switch to the
        // box that is open: it is sent once the user has read it.
        if (!ShowMessageOnce(LookupText(170))) {
            return;
        }
        SendCommand(CMD_ENTER_BOOT_LOADER, 0, 0);
        return;
    }
    SetCaption(kKeyboardConnectedCaption + VersionCaptionPiece("HwVer", hardware) +
               VersionCaptionPiece("FwVer", firmware) +
               VersionCaptionPiece("BootLoaderVer", bootLoader));
    Button38->SetEnabled(true);
    Button48->SetEnabled(true);
    for (TButton* button : {Button44, Button45, Button46, Button47}) {
        button->SetEnabled(false);
    }
    SendCommand(CMD_READ_HW_CONFIG1, 0, 0);
}

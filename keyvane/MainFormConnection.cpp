// Connecting on its own: the poll while no device is open, the version
// request and its repeats, the lost device, write statuses, the keyboard's
// version check and the window titles.
#include <cstring>

#include "MainForm.h"
#include "ProtocolCodes.h"
#include "VersionCheck.h"
#include "WindowCaptions.h"
#include "vcl/Dialogs.h"

namespace {

// Version requests sent to one device before it counts as not answering:
// the first and three repeats, a second apart (VersionTimer).
constexpr int kVersionRequests = 4;

// Titles of the states the design has no caption for.
constexpr int kMisfitCaption = 701;
constexpr int kNotAnsweringCaption = 710;
constexpr int kWritesFailingCaption = 711;

struct VersionRequest {
    std::uint8_t Reply;
    std::uint8_t Request;
};

VersionRequest VersionRequestFor(LinkState state) {
    if (state == LINK_KEYBOARD) {
        return {CMD_VERSION_DATA, CMD_GET_VERSION};
    }
    return {BL_VERSION_DATA, BL_CMD_GET_VERSION};
}

}  // namespace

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
    const VersionRequest version = VersionRequestFor(RwHid->GetLinkState());
    VersionRequests = 1;
    StartDownload(nullptr, version.Reply, version.Request, 0, 0);
    // The repeats are a second apart, counted from this request.
    VersionTimer->SetEnabled(false);
    VersionTimer->SetEnabled(true);
}

void TMainForm::VersionTimerTimer(TObject*) {
    if (Closing != 0 || RwHid == nullptr || RwHid->GetLinkState() == LINK_NONE) {
        VersionTimer->SetEnabled(false);
        return;
    }
    const VersionRequest version = VersionRequestFor(RwHid->GetLinkState());
    if (DownloadWaits(version.Reply) == nullptr) {
        VersionTimer->SetEnabled(false);
        return;
    }
    if (VersionRequests < kVersionRequests) {
        ++VersionRequests;
        SendCommand(version.Request, 0, 0);
        return;
    }
    // Given up as an unplugged device is: the reader finds it closed, and
    // the poll looks for it again.
    VersionTimer->SetEnabled(false);
    NotAnswering = true;
    ShowConnectionCaption();
    RwHid->DropDevice();
}

// Buttons waiting for a reply come back, the configuration areas and the
// system tab's buttons keep their state; half-received replies are dropped,
// since the next device starts its replies afresh.
void TMainForm::OnDeviceClosed(TMessage& Message) {
    ++DeviceLosses;
    Assemblers.ResetAll();
    EndDownloads(0);
    if (RwHid != nullptr) {
        RwHid->ClearDevice();
    }
    VersionChecked = false;
    MisfitLeftRunning = false;
    BootLoaderAnswered = false;
    VersionTimer->SetEnabled(false);
    ShowConnectionCaption();
    Timer1->SetEnabled(true);
    TForm::Dispatch(Message);
}

// A failed write is told once: the device is closed and found again every
// second, and each new attempt would fail alike. The title keeps saying so
// until a write goes through.
void TMainForm::OnWriteStatus(TMessage& Message) {
    if (Message.WParam == HID_WRITE_ERROR) {
        TForm::Dispatch(Message);
        const bool told = WritesFailing;
        WritesFailing = true;
        ShowConnectionCaption();
        if (!told) {
            ShowMessageOnce(LookupText(210));
        }
        return;
    }
    if (Message.WParam == HID_WRITE_DONE) {
        ++WriterEnds;
    }
    if (Message.WParam == HID_WRITE_PROGRESS && WritesFailing) {
        WritesFailing = false;
        ShowConnectionCaption();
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

void TMainForm::ShowConnectionCaption() {
    const LinkState link = RwHid != nullptr ? RwHid->GetLinkState() : LINK_NONE;
    if (link == LINK_KEYBOARD && (VersionChecked || MisfitLeftRunning)) {
        SetCaption((VersionChecked ? std::string(kKeyboardConnectedCaption)
                                   : StateCaption(LookupText(kMisfitCaption))) +
                   VersionCaptionPiece("HwVer", KeyboardVersion[1]) +
                   VersionCaptionPiece("FwVer", KeyboardVersion[2]) +
                   VersionCaptionPiece("BootLoaderVer", KeyboardVersion[3]));
    } else if (link == LINK_BOOT_LOADER && BootLoaderAnswered) {
        SetCaption(kBootLoaderConnectedCaption +
                   VersionCaptionPiece("HwVer", BootLoaderVersion[1]) +
                   VersionCaptionPiece("BootLoaderVer", BootLoaderVersion[2]));
    } else if (WritesFailing) {
        SetCaption(StateCaption(LookupText(kWritesFailingCaption)));
    } else if (NotAnswering) {
        SetCaption(StateCaption(LookupText(kNotAnsweringCaption)));
    } else {
        SetCaption(kDisconnectedCaption);
    }
}

void TMainForm::OnKeyboardVersion(const std::uint8_t Frame[64]) {
    // Only the answer to a version request: one nobody asked for would
    // start the chain of reads, or the switch to the boot loader, again.
    if (!TakeAnswer(CMD_VERSION_DATA)) {
        return;
    }
    VersionTimer->SetEnabled(false);
    NotAnswering = false;
    InOwnBootLoader = false;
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
        Button48->SetEnabled(false);
        if (BootLoaderSwitchSent) {
            // Sent to its boot loader once and started again as it was: it
            // is left running, so that it still types, and the user may
            // switch it to the boot loader by hand to update it.
            MisfitLeftRunning = true;
            Button38->SetEnabled(true);
            for (TButton* button : {Button44, Button45, Button46, Button47}) {
                button->SetEnabled(false);
            }
            ShowConnectionCaption();
            return;
        }
        Button38->SetEnabled(false);
        ShowConnectionCaption();
        if (!ShowMessageOnce(LookupText(170))) {
            return;
        }
        // The keyboard may have gone while the box was open.
        if (RwHid != nullptr && RwHid->GetLinkState() == LINK_KEYBOARD) {
            BootLoaderSwitchSent = true;
            InOwnBootLoader = true;
            SendCommand(CMD_ENTER_BOOT_LOADER, 0, 0);
        }
        return;
    }
    VersionChecked = true;
    ShowConnectionCaption();
    Button38->SetEnabled(true);
    Button48->SetEnabled(true);
    for (TButton* button : {Button44, Button45, Button46, Button47}) {
        button->SetEnabled(false);
    }
    StartDownload(nullptr, CMD_HW_CONFIG1_DATA, CMD_READ_HW_CONFIG1, 0, 0);
}

// The keyboard's boot loader: its version, status and progress replies, and
// the system tab's firmware buttons. Which buttons are on follows the boot
// loader's replies: its version reply and a progress reply at its total turn
// them on; every action turns off what must wait for the next reply.
#include <climits>
#include <cstring>

#include "BlockChunker.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "vcl/Dialogs.h"

namespace {

int ToInt(std::uint32_t value) {
    return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

}  // namespace

void TMainForm::OnBootLoaderVersion(const std::uint8_t Frame[64]) {
    if (!TakeAnswer(BL_VERSION_DATA)) {
        return;
    }
    VersionTimer->SetEnabled(false);
    NotAnswering = false;
    BootLoaderAnswered = true;
    std::memcpy(BootLoaderVersion, Frame, sizeof BootLoaderVersion);
    ShowConnectionCaption();
    Button38->SetEnabled(false);
    Button44->SetEnabled(true);
    Button45->SetEnabled(true);
    Button46->SetEnabled(false);
    Button47->SetEnabled(true);
    Button48->SetEnabled(false);
}

// Their meanings are the boot loader's; the language files word them.
void TMainForm::OnBootLoaderStatus(const std::uint8_t Frame[64]) {
    int text = 0;
    switch (Frame[0]) {
        case BL_STATUS_1:
            text = 200;
            break;
        case BL_STATUS_2:
            text = 201;
            break;
        case BL_STATUS_4:
            text = 202;
            break;
        case BL_STATUS_5:
            text = 203;
            break;
        case BL_STATUS_6:
            text = 204;
            break;
        default:
            return;
    }
    Label26->SetCaption(LookupText(text));
}

void TMainForm::OnBootLoaderProgress(const std::uint8_t Frame[64]) {
    const std::uint32_t position = FrameU32(Frame, 1);
    const std::uint32_t total = FrameU32(Frame, 5);
    ProgressBar1->SetMax(ToInt(total));
    ProgressBar1->SetPosition(ToInt(position));
    if (position != total) {
        return;
    }
    // The boot loader has finished what it was asked to do.
    Button47->SetEnabled(true);
    Button44->SetEnabled(true);
    Button45->SetEnabled(true);
    Label26->SetCaption(LookupText(205));
    if (FirmwareFile.IsOpen()) {
        Button46->SetEnabled(true);
    }
}

void TMainForm::Button38Click(TObject*) {
    if (!RequireLink(LINK_KEYBOARD)) {
        return;
    }
    Button38->SetEnabled(false);
    Button48->SetEnabled(false);
    // The keyboard restarts as its boot loader, which the poll then finds.
    SendCommand(CMD_ENTER_BOOT_LOADER, 0, 0);
}

void TMainForm::Button44Click(TObject*) {
    if (!RequireLink(LINK_BOOT_LOADER)) {
        return;
    }
    Button44->SetEnabled(false);
    SendCommand(BL_CMD_START_FIRMWARE, 0, 0);
}

void TMainForm::Button47Click(TObject*) {
    if (!RequireLink(LINK_BOOT_LOADER)) {
        return;
    }
    if (MessageBox(LookupText(330), LookupText(331), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    Label26->SetCaption(LookupText(332));
    for (TButton* button : {Button47, Button44, Button45, Button46}) {
        button->SetEnabled(false);
    }
    // The buttons come back with the boot loader's progress reply at its total.
    SendCommand(BL_CMD_RESTORE_DEFAULTS, 0, 0);
}

// Enabled only by the boot loader's replies, so it checks no link.
void TMainForm::Button45Click(TObject*) {
    TOpenDialog dialog(nullptr);
    dialog.Filter = "Firmware File(*.orv)|*.orv|All file(*.*)|*.*";
    dialog.FilterIndex = 1;
    dialog.Title = "Select a Orv Firmware File...";
    dialog.Options = ofFileMustExist | ofPathMustExist;
    if (!dialog.Execute()) {
        return;  // an earlier choice stays
    }
    // Opening lets go of the file chosen before.
    if (!FirmwareFile.Open(dialog.FileName)) {
        RefuseFirmwareFile(FirmwareCheck::CannotOpen);
        return;
    }
    const FirmwareCheck check =
        FirmwareFile.Load(BootLoaderVersion[2], FirmwareHeader, FirmwarePayload, FirmwareFileSize);
    if (check != FirmwareCheck::Ok) {
        RefuseFirmwareFile(check);
        return;
    }
    Button46->SetEnabled(true);  // the file stays open until it is flashed
}

void TMainForm::RefuseFirmwareFile(FirmwareCheck Check) {
    FirmwareFile.Close();
    FirmwarePayload.clear();
    Button46->SetEnabled(false);
    const std::string text = LookupText(FirmwareCheckText(Check));
    Label26->SetCaption(text);
    ShowMessage(text);
}

// The whole payload goes out, however many queue batches it takes: the send
// queue is fed while the writer drains it. A firmware cut short could leave
// the keyboard without a working program.
void TMainForm::Button46Click(TObject*) {
    // Read and checked again, whole, before anything is sent: the file may
    // have been deleted, cut short or replaced since it was chosen.
    const FirmwareCheck check =
        FirmwareFile.Load(BootLoaderVersion[2], FirmwareHeader, FirmwarePayload, FirmwareFileSize);
    if (check != FirmwareCheck::Ok) {
        RefuseFirmwareFile(check);
        return;
    }
    FirmwareFile.Close();
    for (TButton* button : {Button38, Button44, Button45, Button46, Button47, Button48}) {
        button->SetEnabled(false);
    }
    // Sent a firmware, the boot loader is the user's to finish with.
    InOwnBootLoader = false;
    SendChunked(BL_CMD_FW_HEADER, 0, FirmwareHeader.Bytes, kFirmwareHeaderSize);
    BlockChunker payload(BL_CMD_FW_DATA, 0, FirmwarePayload.data(),
                         static_cast<std::uint32_t>(FirmwarePayload.size()));
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(ToInt(payload.ReportCount()));
    ProgressBar1->SetPosition(0);
    Flashing = 1;
    FlashReportsWritten = 0;
    Label26->SetCaption(LookupText(206));
    // Success shows only in the boot loader's progress replies; a lost
    // device is reported by its write status (text 210).
    SendFed(payload);
    Flashing = 0;
    // A close asked for while the firmware was written waited for it.
    if (CloseWhenFlashed && Closing == 0) {
        Close();
    }
}

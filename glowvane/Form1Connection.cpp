// The keyboard connection and the band protocol: the poll for the keyboard,
// the handshake (version, bands, report mode, start), the band report every
// 50 ms, the keyboard commands, and the lost device. Nothing waits for an
// answer: each reply triggers the next request whenever it comes.
#include <cstring>

#include "BandMagnitudes.h"
#include "BandProtocol.h"
#include "Form1.h"
#include "UvLevel.h"
#include "vcl/Dialogs.h"

namespace {

// The band report's interval once the keyboard has told its mode.
constexpr unsigned kBandReportMs = 50;

}  // namespace

// The link drops what is sent while no device is open.
void TForm1::SendFrame(const std::uint8_t* Frame) {
    RwHid->QueueReport(0, Frame);
    RwHid->StartWriter();
}

void TForm1::SendCommand(std::uint8_t Code) {
    std::uint8_t frame[MS_FRAME_SIZE] = {};
    frame[0] = Code;
    SendFrame(frame);
}

void TForm1::Timer1Timer(TObject*) {
    if (Closing != 0 || RwHid->GetLinkState() != LINK_NONE) {
        return;
    }
    if (!RwHid->OpenDevice()) {
        return;
    }
    Timer1->SetEnabled(false);
    if (RwHid->GetLinkState() == LINK_KEYBOARD) {
        RwHid->StartReader();
        SendCommand(CMD_MS_GET_VERSION);
    }
}

void TForm1::OnReportReceived(TMessage& Message) {
    std::uint8_t reportId = 0;
    std::uint8_t frame[MS_FRAME_SIZE];
    if (Closing == 0 && RwHid->ReadReport(&reportId, frame) &&
        RwHid->GetLinkState() == LINK_KEYBOARD) {
        KeyboardInfo& info = State->KeyboardInfo;
        switch (frame[0]) {
            case CMD_MS_GET_VERSION:
                OnVersionReply(frame);
                break;
            case CMD_MS_GET_BANDS:
                info.BandsReplyCode = frame[0];
                info.BandCount = frame[1];
                info.LevelScale = frame[2];
                SendCommand(CMD_MS_GET_MODE);
                break;
            case CMD_MS_GET_MODE:
                std::memcpy(info.ModeBytes, frame + 8, sizeof info.ModeBytes);
                SendCommand(CMD_MS_START);
                Timer2->SetInterval(kBandReportMs);
                Timer2->SetEnabled(true);
                break;
            default:
                break;
        }
    }
    TForm::Dispatch(Message);
}

void TForm1::OnVersionReply(const std::uint8_t* Frame) {
    std::memcpy(State->KeyboardInfo.VersionBytes, Frame, sizeof State->KeyboardInfo.VersionBytes);
    std::string caption = AppTitle;
    if (Frame[3] == MS_REQUIRED_VERSION) {
        caption += " (Connected) " + VersionText(Frame);
        SendCommand(CMD_MS_GET_BANDS);
    } else {
        // The device stays open and is not polled again until it is lost.
        Timer1->SetEnabled(false);
        caption += " (Unsupported firmware version!)";
        ShowMessageOnce("Unsupported firmware version!");
    }
    SetCaption(caption);
}

void TForm1::Timer2Timer(TObject*) {
    if (Closing != 0 || RwHid->GetLinkState() != LINK_KEYBOARD) {
        return;
    }
    const int n = SentBandCount(State->KeyboardInfo);
    for (int i = 0; i < n; ++i) {
        State->DeviceBandLevels[i] = DeviceBandMagnitude(*State, i);
    }
    ComputeUvLevel(*State, *State->Audio);
    std::uint8_t frame[MS_FRAME_SIZE] = {};
    BuildBandLevelFrame(*State, frame);
    SendFrame(frame);
}

void TForm1::OnDeviceClosed(TMessage& Message) {
    if (Closing == 0) {
        RwHid->ClearDevice();
        Timer2->SetEnabled(false);
        Timer1->SetEnabled(true);
        SetCaption(std::string(AppTitle) + " (Disconnected)");
    }
    TForm::Dispatch(Message);
}

void TForm1::SpeedButton1Click(TObject*) {
    if (Closing == 0) {
        SendCommand(CMD_MS_PREVIOUS);
    }
}

void TForm1::SpeedButton2Click(TObject*) {
    if (Closing == 0) {
        SendCommand(CMD_MS_NEXT);
    }
}

// Runs at the interval Timer2 has: 50 ms once a mode reply came, the
// design's 20 ms before.
void TForm1::Start1Click(TObject*) {
    if (Closing == 0) {
        SendCommand(CMD_MS_START);
        Timer2->SetEnabled(true);
    }
}

void TForm1::Stop2Click(TObject*) {
    Timer2->SetEnabled(false);
}

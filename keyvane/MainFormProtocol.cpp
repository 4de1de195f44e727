// Sending to the keyboard or its boot loader, and handing each received
// report to its handler by command code and link state.
#include <cstddef>

#include "BlockChunker.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "win/Messages.h"

namespace {

using ReplyHandler = void (TMainForm::*)(const std::uint8_t Frame[64]);

struct ReplyRoute {
    std::uint8_t Code;
    ReplyHandler Handler;
};

// Replies of the keyboard (LINK_KEYBOARD).
const ReplyRoute kKeyboardReplies[] = {
    {CMD_VERSION_DATA, &TMainForm::OnKeyboardVersion},
    {CMD_HW_CONFIG1_DATA, &TMainForm::OnHwConfig1Data},
    {CMD_HW_CONFIG2_DATA, &TMainForm::OnHwConfig2Data},
    {CMD_FN_LAYER_DATA, &TMainForm::OnFunctionLayerData},
    {CMD_TRIG_LAYER_DATA, &TMainForm::OnTriggerLayerData},
    {CMD_LAYER_STATE_DATA, &TMainForm::OnLayerStateData},
    {CMD_MACRO_DATA, &TMainForm::OnMacroGroupData},
    {CMD_LOCK_KEY_DATA, &TMainForm::OnLockKeyData},
    {CMD_LIGHTING_DATA, &TMainForm::OnLightingData},
    {CMD_PICTURE_DATA, &TMainForm::OnBacklightPictureData},
    {CMD_BUZZER_DATA, &TMainForm::OnBuzzerData},
};

// Replies of the boot loader (LINK_BOOT_LOADER).
const ReplyRoute kBootLoaderReplies[] = {
    {BL_STATUS_1, &TMainForm::OnBootLoaderStatus},
    {BL_STATUS_2, &TMainForm::OnBootLoaderStatus},
    {BL_VERSION_DATA, &TMainForm::OnBootLoaderVersion},
    {BL_STATUS_4, &TMainForm::OnBootLoaderStatus},
    {BL_STATUS_5, &TMainForm::OnBootLoaderStatus},
    {BL_STATUS_6, &TMainForm::OnBootLoaderStatus},
    {BL_PROGRESS, &TMainForm::OnBootLoaderProgress},
};

template <std::size_t N>
void Route(TMainForm& form, const ReplyRoute (&routes)[N], const std::uint8_t frame[64]) {
    for (const ReplyRoute& route : routes) {
        if (route.Code == frame[0]) {
            (form.*route.Handler)(frame);
            return;
        }
    }
}

}  // namespace

void TMainForm::SendCommand(std::uint8_t Code, std::uint8_t First, std::uint8_t Second) {
    if (RwHid == nullptr) {
        return;
    }
    std::uint8_t frame[kFrameSize] = {Code, First, Second};
    RwHid->QueueReport(0, frame);
    RwHid->StartWriter();
}

int TMainForm::SendChunked(std::uint8_t Code, std::uint16_t Value, const std::uint8_t* Data,
                           std::uint32_t Length) {
    BlockChunker chunks(Code, Value, Data, Length);
    int reports = 0;
    std::uint8_t frame[kFrameSize];
    while (!chunks.Done()) {
        chunks.Next(frame);
        if (RwHid != nullptr) {
            RwHid->QueueReport(0, frame);
        }
        ++reports;
    }
    return reports;
}

void TMainForm::StartWriterAndWait() {
    if (RwHid == nullptr) {
        return;
    }
    RwHid->StartWriter();
    // The writer posts HID_WRITE_DONE (or the lost-device messages) after it
    // lets go of its sending flag, so the wait always wakes to see it clear.
    // Closing the window inside the pump deletes the link.
    while (RwHid != nullptr && RwHid->IsSending() != 0) {
        WaitAndProcessMessages();
    }
}

bool TMainForm::SendFed(BlockChunker& Chunks) {
    if (RwHid == nullptr) {
        return false;
    }
    const std::uint32_t losses = DeviceLosses;
    const auto topUp = [&] {
        std::uint8_t frame[kFrameSize];
        // The GUI thread is the queue's only producer: room counted here is
        // still there for the push.
        while (!Chunks.Done() && RwHid->SendQueueCount() < REPORT_QUEUE_CAPACITY) {
            Chunks.Next(frame);
            RwHid->QueueReport(0, frame);
        }
    };
    topUp();
    RwHid->StartWriter();
    std::uint32_t writerEnds = WriterEnds;
    for (;;) {
        // A lost device ends the upload: the link has discarded what was
        // queued, and nothing of the rest may reach whatever is found next.
        if (Closing != 0 || RwHid == nullptr || DeviceLosses != losses) {
            return false;
        }
        // Read before the queue is topped up: a writer that has let go of its
        // sending flag takes nothing more from the queue, so an empty queue
        // after the top-up means that everything has been sent. Read after
        // it, the flag could be that of a writer which drained a full queue
        // meanwhile, and the upload would end with the rest unsent.
        const bool sending = RwHid->IsSending() != 0;
        topUp();
        if (!sending) {
            if (RwHid->SendQueueCount() == 0) {
                // The writer posts a report's progress before it lets go of
                // its sending flag: whatever it wrote is handled here, while
                // the upload still counts it.
                ProcessMessages();
                return Chunks.Done() && DeviceLosses == losses;
            }
            // The writer drained the queue before it was topped up again.
            // It is restarted only once it has ended normally; a writer that
            // failed is followed by WM_HID_CLOSED instead.
            if (WriterEnds != writerEnds) {
                writerEnds = WriterEnds;
                RwHid->StartWriter();
            }
        }
        WaitAndProcessMessages();
    }
}

void TMainForm::OnReportReceived(TMessage& Message) {
    if (Closing == 0 && RwHid != nullptr) {
        std::uint8_t reportId = 0;
        std::uint8_t frame[kFrameSize];
        if (RwHid->ReadReport(&reportId, frame)) {
            DispatchFrame(frame);
        }
    }
    TForm::Dispatch(Message);
}

void TMainForm::DispatchFrame(const std::uint8_t Frame[64]) {
    // A report is taken by the link state at the time it is handled: one
    // still queued when the device was lost is ignored. The state is read
    // once, so a frame of the boot loader never reaches a keyboard handler
    // even when a handler's message box saw the keyboard come back.
    // Whatever the handlers put on the controls shows what came: no edit.
    const FilledAreas::Showing showing(Areas);
    switch (RwHid != nullptr ? RwHid->GetLinkState() : LINK_NONE) {
        case LINK_BOOT_LOADER:
            Route(*this, kBootLoaderReplies, Frame);
            break;
        case LINK_KEYBOARD:
            Route(*this, kKeyboardReplies, Frame);
            break;
        case LINK_NONE:
            break;
    }
}

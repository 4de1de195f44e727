// The two shapes of every editor's transfer: a download button that waits
// for its reply, and an upload button that waits for the writer.
#include <algorithm>

#include "MainForm.h"

void TMainForm::StartDownload(TControl* Button, std::uint8_t ReplyCode, std::uint8_t Request,
                              std::uint8_t First, std::uint8_t Second) {
    Button->SetEnabled(false);
    PendingDownloads.push_back({ReplyCode, Button});
    SendCommand(Request, First, Second);
}

bool TMainForm::TakeReply(std::uint8_t ReplyCode, const std::uint8_t Frame[64]) {
    ReplyAssembler& assembler = Assemblers.For(ReplyCode);
    const bool complete = assembler.Step(Frame);
    if (complete || assembler.Dropped()) {
        EndDownloads(ReplyCode);
    }
    return complete;
}

void TMainForm::EndDownloads(std::uint8_t ReplyCode) {
    // Enabling a button runs no handler, so the list cannot change meanwhile.
    auto waiting = [ReplyCode](const PendingDownload& d) {
        return ReplyCode == 0 || d.ReplyCode == ReplyCode;
    };
    for (const PendingDownload& download : PendingDownloads) {
        if (waiting(download)) {
            download.Button->SetEnabled(true);
        }
    }
    std::erase_if(PendingDownloads, waiting);
}

void TMainForm::Upload(TControl* Button, const std::function<void()>& Queue) {
    Button->SetEnabled(false);
    Queue();
    StartWriterAndWait();
    // Closing the window inside the pump has begun to take it apart.
    if (Closing == 0) {
        Button->SetEnabled(true);
    }
}

void TMainForm::UploadBlock(TControl* Button, std::uint8_t Code, std::uint16_t Value,
                            const std::uint8_t* Data, std::uint32_t Length) {
    Upload(Button, [&] { SendChunked(Code, Value, Data, Length); });
}

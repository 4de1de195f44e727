#pragma once
// The main window against the simulated keyboard, for the editors that the
// chain of reads fills: replies built by hand, a look at the pixels of the
// layer images, and actions run while an upload pumps messages.

#include <functional>
#include <semaphore>
#include <vector>

#include "KbdsimWindowFixture.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "win/MessageWindow.h"

class ChainFixture : public KbdsimWindowFixture {
protected:
    // The reports of a chunked reply carrying `block`, 56 bytes a report.
    static std::vector<SentFrame> Chunks(std::uint8_t code, const std::uint8_t* block,
                                         std::size_t size) {
        std::vector<SentFrame> frames;
        for (std::size_t at = 0; at < size; at += kChunkDataSize) {
            SentFrame frame{};
            const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(56, size - at));
            frame[0] = code;
            frame[1] = n;
            PutFrameU32(frame.data(), 4, static_cast<std::uint32_t>(size));
            std::copy(block + at, block + at + n, frame.begin() + kChunkDataOffset);
            frames.push_back(frame);
        }
        return frames;
    }

    // The window waits for a reply of `code`, as after its request: a reply
    // nobody asked for is not taken.
    static void Asked(TMainForm& form, std::uint8_t code) {
        form.PendingDownloads.push_back({code, 0, nullptr});
    }

    // Hands a whole reply that was asked for to the handler of its code, as
    // the dispatch would.
    template <class Handler, class Block>
    static void Feed(TMainForm& form, Handler handler, std::uint8_t code, const Block& block) {
        Asked(form, code);
        for (const SentFrame& frame : Chunks(code, block.data(), block.size())) {
            (form.*handler)(frame.data());
        }
    }

    // Runs `action` on the GUI thread while the next report is on its way:
    // the report waits until the action has begun, which can only be inside
    // the message pump of the upload that sends it.
    void WhileSending(std::function<void()> action) {
        actions_.Action = std::move(action);
        recorder_->SetBeforeWrite([this](const SentFrame&) {
            recorder_->SetBeforeWrite(nullptr);
            PostMessage(actions_.Handle(), ActionWindow::kRun, 0, 0);
            EXPECT_TRUE(actions_.Begun.try_acquire_for(std::chrono::seconds(10)));
        });
    }

    static TColor Colour(TImage* image) { return image->Canvas()->Pixel(3, 3); }

    // The frames sent since the last Clear.
    std::vector<SentFrame> Sent() { return recorder_->Sent(); }

    // Runs an action posted from another thread through the program's own
    // message queue.
    struct ActionWindow : MessageWindow {
        static constexpr std::uint32_t kRun = WM_USER + 1;
        void Dispatch(TMessage& message) override {
            if (message.Msg == kRun && Action) {
                Begun.release();
                std::function<void()> action = std::move(Action);
                Action = nullptr;
                action();
                return;
            }
            MessageWindow::Dispatch(message);
        }
        std::function<void()> Action;
        std::binary_semaphore Begun{0};
    };
    ActionWindow actions_;

    static constexpr TColor kOn = 0x99E173;
    static constexpr TColor kOff = 0xBBBBBB;
    static constexpr TColor kTop = 0x4080FF;
};

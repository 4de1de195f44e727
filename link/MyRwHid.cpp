#include "MyRwHid.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hid/Hid.h"

const LinkProfile KeyvaneLink{true, 500, -1, true, true, true};
const LinkProfile GlowvaneLink{false, 30, 30, false, false, false};

namespace {

// The interfaces worth opening. The test is an exact, case-sensitive
// substring match; the keyboard's other interfaces never pass it.
constexpr const char* kKeyboardPathIds = "vid_0483&pid_8601&mi_02";
constexpr const char* kBootLoaderPathIds = "vid_0483&pid_8602";

constexpr int kStopGraceMs = 50;

bool ReadFlag(CriticalSection& lock, const std::uint8_t& flag) {
    CriticalSectionLock hold(lock);
    return flag != 0;
}

void RequestStop(CriticalSection& lock, std::uint8_t& flag, AutoResetEvent& event) {
    {
        CriticalSectionLock hold(lock);
        flag = 1;
    }
    event.Set();
}

}  // namespace

MyRwHid::MyRwHid(WindowHandle notify, const LinkProfile& profile) : profile_(profile) {
    reader_.NotifyWindow = notify;
    writer_.NotifyWindow = notify;
}

MyRwHid::~MyRwHid() {
    // The owner stops both threads first; should it not have, stop them here
    // so that no thread outlives the blocks it works on.
    RequestStop(reader_.Lock, reader_.StopFlag, reader_.Event);
    StopWriterThread();
    readerThread_.Join();
    writerThread_.Join();
}

bool MyRwHid::OpenDevice() {
    if (linkState_ != LINK_NONE) {
        return false;
    }
    // The list is taken whole, so a listing that failed cannot be retried
    // without end: the interfaces that were listed are searched, once each.
    std::vector<std::string> paths;
    hid::EnumerateInterfaces(paths);
    for (const std::string& path : paths) {
        if (path.find(kKeyboardPathIds) == std::string::npos &&
            path.find(kBootLoaderPathIds) == std::string::npos) {
            continue;
        }
        std::shared_ptr<hid::Device> device = hid::OpenInterface(path);
        if (!device) {
            return false;  // the next poll starts again from the first interface
        }
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        if (!device->GetAttributes(vendorId, productId)) {
            device->Close();
            return false;
        }
        if (vendorId == KEYBOARD_VENDOR_ID && productId == KEYBOARD_PRODUCT_ID) {
            linkState_ = LINK_KEYBOARD;
        } else if (vendorId == KEYBOARD_VENDOR_ID && productId == BOOT_LOADER_PRODUCT_ID &&
                   profile_.AcceptBootLoader) {
            linkState_ = LINK_BOOT_LOADER;
        } else {
            device->Close();
            continue;
        }
        device_ = std::move(device);
        return true;
    }
    return false;
}

void MyRwHid::StartReader() {
    if (linkState_ == LINK_NONE) {
        return;
    }
    if (readerThread_.Started()) {
        if (!readerThread_.WaitFor(0) && reader_.Device == device_) {
            return;  // the running reader already serves this device
        }
        // A reader of an earlier device: that device was closed, by the
        // thread that found it lost or by ClearDevice, so the reader's read
        // fails and it ends. It is waited for rather than killed, which
        // could leave its lock held.
        readerThread_.Join();
    }
    reader_.Device = device_;
    readerThread_.Start([this] { ReaderThread(reader_, profile_); });
}

void MyRwHid::StartWriter() {
    if (linkState_ == LINK_NONE) {
        return;
    }
    {
        std::unique_lock<CriticalSection> hold(writer_.Lock);
        if (writer_.ThreadRunning != 0) {
            const auto idle = [this] { return writer_.Busy == 0; };
            const auto waitMs = std::chrono::milliseconds(profile_.PreviousWriterWaitMs);
            if (!writer_.Changed.wait_for(hold, waitMs, idle)) {
                // Two batches must never share the writer block. A batch
                // still busy with this device takes the new reports on; one
                // that has already let go of its sending flag, or works on a
                // device that was closed, ends promptly and is waited for.
                if (writer_.SendingFlag != 0 && writer_.Device == device_) {
                    writer_.MoreQueued = 1;
                    return;
                }
                writer_.Changed.wait(hold, idle);
            }
            // The idle writer may have been stopped meanwhile; then a new one
            // is started below, which only reports the batch done.
            if (writer_.ThreadRunning != 0) {
                HandOverBatch();
                hold.unlock();
                writer_.Changed.notify_all();
                return;
            }
        }
    }
    // The first batch, or the first since the writer was stopped.
    writerThread_.Join();
    {
        CriticalSectionLock hold(writer_.Lock);
        HandOverBatch();
        writer_.ThreadRunning = 1;
    }
    writerThread_.Start([this] { WriterThread(writer_, profile_); });
}

// With the writer's lock held: a new batch for the open device.
void MyRwHid::HandOverBatch() {
    writer_.Device = device_;
    writer_.SendingFlag = 1;
    writer_.MoreQueued = 0;
    writer_.BatchWaiting = 1;
    writer_.Busy = 1;
}

void MyRwHid::QueueReport(std::uint8_t reportId, const std::uint8_t data[64]) {
    if (linkState_ == LINK_NONE) {
        return;
    }
    HidReport report;
    report.ReportId = reportId;
    std::memcpy(report.Frame, data, sizeof report.Frame);
    writer_.SendQueue.Push(reinterpret_cast<const std::uint8_t*>(&report));
}

bool MyRwHid::ReadReport(std::uint8_t* reportId, std::uint8_t data[64]) {
    // The GUI thread is the queue's only consumer, so a report counted here
    // is still there for the pop.
    if (reader_.ReceiveQueue.Count() == 0) {
        return false;
    }
    HidReport report;
    reader_.ReceiveQueue.Pop(reinterpret_cast<std::uint8_t*>(&report));
    *reportId = report.ReportId;
    std::memcpy(data, report.Frame, sizeof report.Frame);
    return true;
}

std::uint8_t MyRwHid::IsSending() {
    CriticalSectionLock hold(writer_.Lock);
    return writer_.SendingFlag;
}

void MyRwHid::StopReader() {
    RequestStop(reader_.Lock, reader_.StopFlag, reader_.Event);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopGraceMs));
}

void MyRwHid::StopWriter() {
    StopWriterThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopGraceMs));
}

// Ends a pending write, and wakes an idle writer, which then ends silently.
void MyRwHid::StopWriterThread() {
    RequestStop(writer_.Lock, writer_.StopFlag, writer_.Event);
    writer_.Changed.notify_all();
}

LinkState MyRwHid::GetLinkState() {
    return linkState_;
}

void MyRwHid::DropDevice() {
    if (device_) {
        device_->Close();
    }
}

void MyRwHid::ClearDevice() {
    linkState_ = LINK_NONE;
    if (device_) {
        // Already closed by the thread that found it lost, except in
        // Glowvane's link, whose reader leaves it open; it is never used again.
        device_->Close();
        device_.reset();
    }
    // Reports queued for the lost device would otherwise reach the next
    // device ahead of its version request: half an upload, meant for the
    // keyboard, could land on its boot loader. They are discarded once the
    // writer, whose writes now fail at once, has finished its batch; it is
    // the queue's only other consumer.
    {
        std::unique_lock<CriticalSection> hold(writer_.Lock);
        writer_.Changed.wait(hold, [this] { return writer_.Busy == 0; });
    }
    HidReport discarded;
    while (writer_.SendQueue.Count() != 0) {
        writer_.SendQueue.Pop(reinterpret_cast<std::uint8_t*>(&discarded));
    }
}

std::uint32_t MyRwHid::SendQueueCount() {
    return writer_.SendQueue.Count();
}

void MyRwHid::ReaderThread(ReaderBlock& block, const LinkProfile& profile) {
    HidReport report;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&report);
    for (;;) {
        std::memset(bytes, 0, sizeof report);
        const hid::IoStatus status = block.Device->Read(bytes, block.Event);
        if (status == hid::IoStatus::Failed) {
            if (profile.CloseOnReadFailure) {
                block.Device->Close();
            }
            PostMessage(block.NotifyWindow, WM_HID_CLOSED, 0, 0);
            return;
        }
        if (ReadFlag(block.Lock, block.StopFlag)) {
            return;
        }
        if (status == hid::IoStatus::Interrupted) {
            continue;  // woken without a stop request: read again
        }
        // A report the full queue dropped gets no message: a device that
        // floods the link must not fill the message queue with messages
        // for reports that are gone.
        if (block.ReceiveQueue.Push(bytes)) {
            PostMessage(block.NotifyWindow, WM_HID_REPORT, 0, 0);
        }
    }
}

// Waits for each batch in turn; ends when told to stop.
void MyRwHid::WriterThread(WriterBlock& block, const LinkProfile& profile) {
    for (;;) {
        {
            std::unique_lock<CriticalSection> hold(block.Lock);
            block.Changed.wait(hold,
                               [&] { return block.BatchWaiting != 0 || block.StopFlag != 0; });
            if (block.BatchWaiting == 0) {
                block.ThreadRunning = 0;  // stopped between batches: nothing to report
                return;
            }
            block.BatchWaiting = 0;
        }
        const bool goOn = WriteBatch(block, profile);
        {
            CriticalSectionLock hold(block.Lock);
            block.Busy = 0;
            if (!goOn) {
                block.ThreadRunning = 0;
            }
        }
        block.Changed.notify_all();
        if (!goOn) {
            return;
        }
    }
}

bool MyRwHid::WriteBatch(WriterBlock& block, const LinkProfile& profile) {
    HidReport report;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&report);
    LPARAM written = 0;
    for (;;) {
        if (ReadFlag(block.Lock, block.StopFlag)) {
            {
                CriticalSectionLock hold(block.Lock);
                block.SendingFlag = 0;
            }
            PostMessage(block.NotifyWindow, WM_HID_WRITE_STATUS, HID_WRITE_DONE, 0);
            return false;
        }
        if (block.SendQueue.Count() == 0) {
            bool carryOn = false;
            {
                CriticalSectionLock hold(block.Lock);
                if (block.MoreQueued != 0) {
                    // StartWriter handed a batch over while this one ran;
                    // its reports may have gone out already, or just arrived.
                    block.MoreQueued = 0;
                    carryOn = true;
                } else {
                    block.SendingFlag = 0;
                }
            }
            if (carryOn) {
                continue;
            }
            PostMessage(block.NotifyWindow, WM_HID_WRITE_STATUS, HID_WRITE_DONE, 0);
            return true;
        }
        block.SendQueue.Pop(bytes);
        switch (block.Device->Write(bytes, block.Event, profile.WriteWaitMs)) {
            case hid::IoStatus::Completed:
            case hid::IoStatus::TimedOut:  // pended; Glowvane's writer moves on after its limit
                if (profile.ReportWriteProgress) {
                    PostMessage(block.NotifyWindow, WM_HID_WRITE_STATUS, HID_WRITE_PROGRESS,
                                ++written);
                }
                break;
            case hid::IoStatus::Interrupted:
                break;  // StopWriter; the stop flag ends the writer next
            case hid::IoStatus::CompletedAtOnce:
            case hid::IoStatus::Failed:
                if (profile.DropDeviceOnWriteFailure) {
                    {
                        CriticalSectionLock hold(block.Lock);
                        block.SendingFlag = 0;
                    }
                    block.Device->Close();
                    PostMessage(block.NotifyWindow, WM_HID_CLOSED, 0, 0);
                    PostMessage(block.NotifyWindow, WM_HID_WRITE_STATUS, HID_WRITE_ERROR, 0);
                    return true;  // the batch ends; the rest waits in the queue
                }
                PostMessage(block.NotifyWindow, WM_HID_WRITE_STATUS, HID_WRITE_ERROR, 0);
                break;
        }
    }
}

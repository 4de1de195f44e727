#pragma once
// The keyboard link: finds the keyboard's configuration interface or its boot
// loader, opens it, and moves 65-byte reports between the device and two
// report queues through a reader thread and a writer thread. The GUI thread
// learns of every received report, write and lost device by posted messages.

#include <condition_variable>
#include <cstdint>
#include <memory>

#include "MyFifoBuff.h"
#include "win/Messages.h"
#include "win/Sync.h"
#include "win/Thread.h"

namespace hid {
class Device;
}

enum LinkState : std::uint8_t {
    LINK_NONE = 0,
    LINK_BOOT_LOADER = 1,
    LINK_KEYBOARD = 2,
};

constexpr std::uint32_t WM_HID_REPORT = WM_USER + 103;        // 1127
constexpr std::uint32_t WM_HID_CLOSED = WM_USER + 104;        // 1128
constexpr std::uint32_t WM_HID_WRITE_STATUS = WM_USER + 105;  // 1129

constexpr WPARAM HID_WRITE_ERROR = 1;
constexpr WPARAM HID_WRITE_DONE = 2;
constexpr WPARAM HID_WRITE_PROGRESS = 3;  // lParam: reports written by this writer so far

constexpr std::uint16_t KEYBOARD_VENDOR_ID = 0x0483;
constexpr std::uint16_t KEYBOARD_PRODUCT_ID = 0x8601;
constexpr std::uint16_t BOOT_LOADER_PRODUCT_ID = 0x8602;
constexpr std::uint32_t REPORT_QUEUE_CAPACITY = 2048;

#pragma pack(push, 1)
struct HidReport {
    std::uint8_t ReportId;
    std::uint8_t Frame[64];
};
#pragma pack(pop)
static_assert(sizeof(HidReport) == 65);

// How Keyvane's and Glowvane's links differ. Keyvane's link drops the device
// on any failed write and reports progress; Glowvane's streams band reports,
// gives up on a write after 30 ms and leaves lost-device detection to its
// reader.
struct LinkProfile {
    bool AcceptBootLoader;          // open the boot loader too
    int PreviousWriterWaitMs;       // StartWriter's wait for the previous writer
    int WriteWaitMs;                // wait for one write (-1: no limit)
    bool DropDeviceOnWriteFailure;  // a write that does not pend closes the device
    bool CloseOnReadFailure;        // a failed read closes the device handle
    bool ReportWriteProgress;       // post HID_WRITE_PROGRESS after each write
};

extern const LinkProfile KeyvaneLink;
extern const LinkProfile GlowvaneLink;

class MyRwHid {
public:
    explicit MyRwHid(WindowHandle notify, const LinkProfile& profile = KeyvaneLink);
    ~MyRwHid();
    MyRwHid(const MyRwHid&) = delete;
    MyRwHid& operator=(const MyRwHid&) = delete;

    // Finds and opens the keyboard's configuration interface (or, for
    // Keyvane, its boot loader); true when one was opened.
    bool OpenDevice();
    // Starts the reader thread. A reader still serving this device is kept.
    void StartReader();
    // Starts a batch: the writer writes whatever the send queue holds. A
    // batch still busy after the profile's wait takes the new reports on
    // instead, so two batches never run at once.
    void StartWriter();
    // Queues one report while a device is open; dropped otherwise, or when
    // 2048 reports wait.
    void QueueReport(std::uint8_t reportId, const std::uint8_t data[64]);
    // Takes the oldest received report; false (outputs untouched) when none.
    bool ReadReport(std::uint8_t* reportId, std::uint8_t data[64]);
    std::uint8_t IsSending();
    // Tell the thread to stop, wake it, and give it 50 ms. Not undone.
    void StopReader();
    void StopWriter();
    LinkState GetLinkState();
    // Closes the open device as an unplug would: the reader finds it gone
    // and posts WM_HID_CLOSED, and the device is looked for again.
    void DropDevice();
    // After WM_HID_CLOSED: forgets the device (releasing its handle if no
    // thread did) and discards the reports still queued for it.
    void ClearDevice();

    // Reports waiting in the send queue; lets a long upload keep the queue
    // topped up while the writer drains it.
    std::uint32_t SendQueueCount();

private:
    // The reader thread's parameter.
    struct ReaderBlock {
        std::shared_ptr<hid::Device> Device;  // a copy, taken by StartReader
        WindowHandle NotifyWindow = 0;
        std::uint8_t StopFlag = 0;  // 1: stop; never cleared
        CriticalSection Lock;       // guards StopFlag
        AutoResetEvent Event;       // StopReader sets it to end a pending read
        MyFifoBuff ReceiveQueue{REPORT_QUEUE_CAPACITY, sizeof(HidReport)};
    };

    // The writer thread's parameter. The writer thread lives from the first
    // StartWriter until it is stopped, and writes one batch at a time: a
    // thread started for every batch would cost more than the batch itself
    // when a report goes out every 50 ms.
    struct WriterBlock {
        std::shared_ptr<hid::Device> Device;  // a copy, taken by StartWriter between batches
        WindowHandle NotifyWindow = 0;
        std::uint8_t StopFlag = 0;  // 1: stop; never cleared
        // Guards StopFlag, SendingFlag, MoreQueued, BatchWaiting, Busy and
        // ThreadRunning.
        CriticalSection Lock;
        std::condition_variable_any Changed;  // a batch handed over or ended, a stop
        AutoResetEvent Event;                 // StopWriter sets it to end a pending write
        std::uint8_t SendingFlag = 0;         // 1 from StartWriter until its batch ends
        // 1 when StartWriter handed a new batch to a batch that was still
        // busy; that batch carries on with it instead of ending.
        std::uint8_t MoreQueued = 0;
        std::uint8_t BatchWaiting = 0;   // a batch was handed over and not begun
        std::uint8_t Busy = 0;           // 1 from StartWriter until the writer is idle again
        std::uint8_t ThreadRunning = 0;  // the writer thread has not decided to end
        MyFifoBuff SendQueue{REPORT_QUEUE_CAPACITY, sizeof(HidReport)};
    };

    static void ReaderThread(ReaderBlock& block, const LinkProfile& profile);
    static void WriterThread(WriterBlock& block, const LinkProfile& profile);
    // Writes one batch; false when the writer was told to stop.
    static bool WriteBatch(WriterBlock& block, const LinkProfile& profile);
    void HandOverBatch();
    void StopWriterThread();

    Thread readerThread_;
    Thread writerThread_;
    LinkState linkState_ = LINK_NONE;
    std::shared_ptr<hid::Device> device_;
    ReaderBlock reader_;
    WriterBlock writer_;
    LinkProfile profile_;
};

#pragma once
// One open hidraw node.
//
// Reads poll the node together with the caller's wake event and an internal
// close event, and hand the link 65 bytes with the report id first: the id the
// device sent when its reports are numbered, 0 otherwise (hidraw leaves the id
// out then). Writes pass the report id first, as hidraw wants it, to a small
// worker thread that owns a copy of the report, so the caller can wait with a
// time limit, be interrupted and go on while the write is still in flight.
// The descriptor is released exactly once, by Close or by the last read or
// write still using it, never while another thread may poll it.

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hid/Hid.h"
#include "win/Sync.h"

namespace hid {

class HidrawDevice : public Device {
public:
    // Takes over `fd`, a node opened read-write and non-blocking.
    // `numberedReports`: the device's reports start with a report id.
    HidrawDevice(int fd, bool numberedReports);
    ~HidrawDevice() override;

    bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) override;
    IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) override;
    IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) override;
    void Close() override;

private:
    enum class Woken { Done, Wake, Closed, TimeUp };

    bool Enter();
    void Leave();
    void ReleaseIfUnused();  // with lock_ held
    IoStatus ReadEntered(std::uint8_t* report, AutoResetEvent& wake);
    Woken WaitForWriter(AutoResetEvent& wake, const Deadline& deadline);
    void WriterLoop();
    IoStatus WriteSlot();

    std::mutex lock_;
    int fd_;
    const bool numbered_;
    int users_ = 0;  // reads and writes using fd_ now
    bool closed_ = false;
    AutoResetEvent closeEvent_;  // set once closed and never consumed: every poll sees it
    AutoResetEvent doneEvent_;   // the worker finished a write

    std::condition_variable work_;
    std::thread worker_;
    bool stopWorker_ = false;
    bool pending_ = false;   // a write waits for the worker
    bool inFlight_ = false;  // a write was handed over and has not finished
    IoStatus result_ = IoStatus::Failed;
    std::array<std::uint8_t, kReportSize> slot_{};
};

// Opens a hidraw node; null when it cannot be opened.
std::shared_ptr<Device> OpenHidrawNode(const std::string& node);

}  // namespace hid

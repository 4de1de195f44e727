/*
 * Wraps one hidraw descriptor. Reads run on the caller's thread and poll the node, the caller's
 * wake event and closeEvent_. Writes copy the report into slot_ for a worker thread started by the
 * first Write; the caller then waits on doneEvent_ within its deadline. users_ counts the threads
 * inside fd_, and the descriptor is closed by whichever of Close, Leave or the worker sees closed_
 * with users_ at zero. The destructor closes first, then stops and joins the worker.
 */
#include "hid/HidrawDevice.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "hid/ReportDescriptor.h"
#include "win/Sync.h"

namespace hid {

HidrawDevice::HidrawDevice(int fd, bool numberedReports) : fd_(fd), numbered_(numberedReports) {}

HidrawDevice::~HidrawDevice() {
    // Close comes first: it sets closeEvent_, which ends a worker blocked in WriteSlot's poll, so
    // the join below can finish.
    Close();
    {
        std::lock_guard<std::mutex> lock(lock_);
        stopWorker_ = true;
    }
    work_.notify_all();
    if (worker_.joinable()) {
        worker_.join();  // ends once a write still in the kernel returns
    }
}

// A true return must be paired with Leave; until then Close cannot release fd_ under the caller.
bool HidrawDevice::Enter() {
    std::lock_guard<std::mutex> lock(lock_);
    if (closed_) {
        return false;
    }
    ++users_;
    return true;
}

void HidrawDevice::Leave() {
    std::lock_guard<std::mutex> lock(lock_);
    --users_;
    ReleaseIfUnused();
}

void HidrawDevice::ReleaseIfUnused() {
    // Resetting fd_ to -1 keeps later calls from closing the descriptor a second time.
    if (closed_ && users_ == 0 && fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void HidrawDevice::Close() {
    std::lock_guard<std::mutex> lock(lock_);
    if (closed_) {
        return;
    }
    closed_ = true;
    closeEvent_.Set();  // wakes every poll of a read or write in progress
    ReleaseIfUnused();
}

bool HidrawDevice::GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) {
    if (!Enter()) {
        return false;
    }
    hidraw_devinfo info{};
    // The ioctl runs without lock_ held; the user count taken by Enter keeps fd_ open.
    const bool ok = ioctl(fd_, HIDIOCGRAWINFO, &info) == 0;
    Leave();
    if (ok) {
        vendorId = static_cast<std::uint16_t>(info.vendor);
        productId = static_cast<std::uint16_t>(info.product);
    }
    return ok;
}

IoStatus HidrawDevice::Read(std::uint8_t* report, AutoResetEvent& wake) {
    if (!Enter()) {
        return IoStatus::Failed;
    }
    const IoStatus status = ReadEntered(report, wake);
    Leave();
    return status;
}

IoStatus HidrawDevice::ReadEntered(std::uint8_t* report, AutoResetEvent& wake) {
    if (wake.TryConsume()) {
        return IoStatus::Interrupted;
    }
    for (;;) {
        // The close event is tested before the node, so a close that arrives together with data
        // still gives Failed.
        pollfd polled[3] = {
            {closeEvent_.Fd(), POLLIN, 0}, {wake.Fd(), POLLIN, 0}, {fd_, POLLIN, 0}};
        if (poll(polled, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return IoStatus::Failed;
        }
        if (polled[0].revents != 0) {
            return IoStatus::Failed;
        }
        // If the signal is already gone when it is consumed, the loop just polls again.
        if (polled[1].revents != 0 && wake.TryConsume()) {
            return IoStatus::Interrupted;
        }
        const short node = polled[2].revents;
        if ((node & POLLIN) == 0) {
            if ((node & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                return IoStatus::Failed;  // unplugged
            }
            // Other bits without POLLIN and without an error flag are ignored and the poll
            // repeats.
            continue;
        }
        // Without report ids hidraw gives the bare report: it goes after the
        // id byte 0. A longer report is cut to 64 bytes, a shorter one padded.
        std::uint8_t* into = numbered_ ? report : report + 1;
        const std::size_t room = numbered_ ? kReportSize : kReportSize - 1;
        const ssize_t n = read(fd_, into, room);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // The node is non-blocking, so a report taken by another reader gives EAGAIN and a
                // new poll.
                continue;
            }
            return IoStatus::Failed;
        }
        if (n == 0) {
            return IoStatus::Failed;  // end of file: the node is gone
        }
        // Example: an unnumbered device sends 8 bytes; into is report+1 and room is 64, so
        // report[9..64] are zeroed and report[0] becomes 0.
        std::memset(into + n, 0, room - static_cast<std::size_t>(n));
        if (!numbered_) {
            report[0] = 0;
        }
        return IoStatus::Completed;
    }
}

// On each pass the remaining time is recomputed from the shared deadline. A finished write wins
// over the wake event, and the wake event wins over a close. A poll error other than EINTR counts
// as a close.
HidrawDevice::Woken HidrawDevice::WaitForWriter(AutoResetEvent& wake, const Deadline& deadline) {
    for (;;) {
        const int wait = deadline.PollMs();
        if (wait == 0) {
            return Woken::TimeUp;
        }
        pollfd polled[3] = {
            {doneEvent_.Fd(), POLLIN, 0}, {wake.Fd(), POLLIN, 0}, {closeEvent_.Fd(), POLLIN, 0}};
        if (poll(polled, 3, wait) < 0 && errno != EINTR) {
            return Woken::Closed;
        }
        if (polled[0].revents != 0) {
            // The completion is consumed here so it cannot end a later wait.
            doneEvent_.TryConsume();
            return Woken::Done;
        }
        if (polled[1].revents != 0 && wake.TryConsume()) {
            return Woken::Wake;
        }
        if (polled[2].revents != 0) {
            return Woken::Closed;
        }
    }
}

IoStatus HidrawDevice::Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) {
    // One deadline covers both the wait for an earlier write and the wait for this one.
    const Deadline deadline(timeoutMs);
    if (wake.TryConsume()) {
        return IoStatus::Interrupted;
    }
    std::unique_lock<std::mutex> lock(lock_);
    if (closed_) {
        return IoStatus::Failed;
    }
    if (!worker_.joinable()) {
        worker_ = std::thread(&HidrawDevice::WriterLoop, this);
    }
    // An earlier write that timed out may still be in the kernel.
    while (inFlight_) {
        // lock_ is dropped while waiting so the worker can take it to record its result.
        lock.unlock();
        const Woken woken = WaitForWriter(wake, deadline);
        lock.lock();
        // The earlier write may have finished just as the wait ended for another reason; this
        // write then goes ahead.
        if (!inFlight_) {
            break;
        }
        if (woken == Woken::Wake) {
            return IoStatus::Interrupted;
        }
        if (woken == Woken::Closed || closed_) {
            return IoStatus::Failed;
        }
        if (woken == Woken::TimeUp) {
            return IoStatus::TimedOut;
        }
    }
    if (closed_) {
        return IoStatus::Failed;
    }
    std::memcpy(slot_.data(), report, kReportSize);
    // This clears a Done left set by a write whose caller stopped waiting, so the wait below
    // cannot wake for nothing.
    doneEvent_.TryConsume();  // a completion nobody waited for
    pending_ = true;
    inFlight_ = true;
    work_.notify_one();
    for (;;) {
        lock.unlock();
        const Woken woken = WaitForWriter(wake, deadline);
        lock.lock();
        if (!inFlight_) {
            // The worker stores result_ and clears inFlight_ under lock_ before it signals
            // doneEvent_.
            return result_;  // a real write always pends first: Completed or Failed
        }
        switch (woken) {
            case Woken::Done:
                continue;
            case Woken::Wake:
                // Interrupted and TimedOut leave inFlight_ set; the worker goes on writing slot_,
                // and the next Write waits for it in the loop above.
                return IoStatus::Interrupted;
            case Woken::Closed:
                return IoStatus::Failed;
            case Woken::TimeUp:
                return IoStatus::TimedOut;
        }
    }
}

void HidrawDevice::WriterLoop() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        // The predicate covers spurious wake-ups and a notify sent before the worker began to
        // wait.
        work_.wait(lock, [this] { return stopWorker_ || pending_; });
        if (stopWorker_) {
            return;
        }
        // pending_ is cleared before the lock is dropped, so one handed-over report is written
        // once.
        pending_ = false;
        IoStatus result = IoStatus::Failed;
        if (!closed_) {
            // The worker counts as a user, so a Close during the write leaves fd_ open; if the
            // worker is the last user, ReleaseIfUnused below closes it.
            ++users_;
            lock.unlock();
            result = WriteSlot();  // slot_ is left alone while inFlight_
            lock.lock();
            --users_;
            ReleaseIfUnused();
        }
        result_ = result;
        inFlight_ = false;
        doneEvent_.Set();
    }
}

IoStatus HidrawDevice::WriteSlot() {
    for (;;) {
        // All 65 bytes go in one call, report id first; a short write counts as a failure.
        const ssize_t n = write(fd_, slot_.data(), slot_.size());
        if (n == static_cast<ssize_t>(slot_.size())) {
            return IoStatus::Completed;
        }
        if (n >= 0) {
            return IoStatus::Failed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return IoStatus::Failed;
        }
        // A full queue is waited out with no time limit; only the caller's wait is bounded, and a
        // close ends this poll.
        pollfd polled[2] = {{fd_, POLLOUT, 0}, {closeEvent_.Fd(), POLLIN, 0}};
        if (poll(polled, 2, -1) < 0 && errno != EINTR) {
            return IoStatus::Failed;
        }
        if (polled[1].revents != 0) {
            return IoStatus::Failed;
        }
        // Error flags fail only without POLLOUT; otherwise the write is tried again and reports
        // the error itself.
        if ((polled[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (polled[0].revents & POLLOUT) == 0) {
            return IoStatus::Failed;
        }
    }
}

std::shared_ptr<Device> OpenHidrawNode(const std::string& node) {
    // Non-blocking, so every wait goes through poll, where the wake and close events can end it.
    const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    bool numbered = false;
    int size = 0;
    // Size is checked against the descriptor buffer before it is read. If either ioctl fails,
    // reports are treated as unnumbered.
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        hidraw_report_descriptor descriptor{};
        descriptor.size = static_cast<std::uint32_t>(size);
        if (ioctl(fd, HIDIOCGRDESC, &descriptor) == 0) {
            numbered = UsesReportIds(descriptor.value, descriptor.size);
        }
    }
    return std::make_shared<HidrawDevice>(fd, numbered);
}

}  // namespace hid

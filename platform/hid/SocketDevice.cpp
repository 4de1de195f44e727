/*
 * Wraps one opened simulator connection as a Device. A receiver thread started by the constructor
 * blocks in ReceiveMessage, queues reports and write acknowledgements under mutex_ and sets the
 * matching event; when the connection ends it marks the device lost. Read and Write take from
 * those queues and otherwise wait on that event or on the caller's wake event. Close marks the
 * device closed and shuts the socket down, which ends the receiver; the destructor joins the
 * thread before closing the descriptor.
 */
#include "hid/SocketDevice.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "hid/SocketMessages.h"

namespace hid {
namespace {

// Waits for `wake` or `other`; true when `wake` was set (and consumed).
bool WaitFor(AutoResetEvent& wake, AutoResetEvent& other, int timeoutMs) {
    pollfd fds[2] = {{wake.Fd(), POLLIN, 0}, {other.Fd(), POLLIN, 0}};
    poll(fds, 2, timeoutMs);
    // The wake event is checked first, so an interruption wins when both fired; consuming the
    // other one only clears it, since callers recheck their state after a false return.
    if (wake.TryConsume()) {
        return true;
    }
    other.TryConsume();
    return false;
}

}  // namespace

// receiver_ is the last member declared, so the thread starts only after the mutex, queues and
// events it uses exist.
SocketDevice::SocketDevice(int fd, std::uint16_t vendorId, std::uint16_t productId)
    : fd_(fd), vendorId_(vendorId), productId_(productId), receiver_([this] { Receive(); }) {}

SocketDevice::~SocketDevice() {
    Close();
    if (receiver_.joinable()) {
        receiver_.join();
    }
    // Closed only after the join, so the receiver never reads a descriptor that is closed or
    // reused.
    close(fd_);
}

bool SocketDevice::GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || lost_) {
        return false;
    }
    vendorId = vendorId_;
    productId = productId_;
    return true;
}

void SocketDevice::Receive() {
    sock::Message m;
    for (;;) {
        if (sock::ReceiveMessage(fd_, m, -1) != sock::Received::Ok) {
            break;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (m.type == sock::Type::Report && m.body.size() == kReportSize) {
            // At kMaxQueued the oldest report is dropped to keep the newest.
            if (reports_.size() == kMaxQueued) {
                reports_.pop_front();
            }
            Report r;
            std::copy(m.body.begin(), m.body.end(), r.begin());
            reports_.push_back(r);
            reportArrived_.Set();
        } else if (m.type == sock::Type::Written && m.body.size() == 5) {
            acks_.emplace_back(sock::GetU32(m.body.data()), m.body[4]);
            ackArrived_.Set();
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock after the loop, and both events are set so a waiting Read or Write looks
    // again and sees the loss.
    lost_ = true;
    reportArrived_.Set();
    ackArrived_.Set();
}

IoStatus SocketDevice::Read(std::uint8_t* report, AutoResetEvent& wake) {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_) {
                return IoStatus::Failed;
            }
            // Reports that arrived before the keyboard went away are still read.
            if (!reports_.empty()) {
                std::copy(reports_.front().begin(), reports_.front().end(), report);
                reports_.pop_front();
                return IoStatus::Completed;
            }
            if (lost_) {
                return IoStatus::Failed;
            }
        }
        if (WaitFor(wake, reportArrived_, -1)) {
            return IoStatus::Interrupted;
        }
    }
}

IoStatus SocketDevice::Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    std::uint32_t sequence;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || lost_) {
            return IoStatus::Failed;
        }
        sequence = ++sequence_;
    }
    std::uint8_t body[4 + kReportSize];
    sock::PutU32(body, sequence);
    std::copy(report, report + kReportSize, body + 4);
    {
        // A separate lock keeps concurrent sends from interleaving without holding mutex_, which
        // the receiver needs to queue the acknowledgement.
        std::lock_guard<std::mutex> lock(sendMutex_);
        if (!sock::SendMessage(fd_, sock::Type::Write, body, sizeof body)) {
            return IoStatus::Failed;
        }
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Acknowledgements of writes that gave up waiting are stale.
            while (!acks_.empty() && acks_.front().first != sequence) {
                acks_.pop_front();
            }
            if (!acks_.empty()) {
                // Status 0 means written; any other status fails the write.
                const bool written = acks_.front().second == 0;
                acks_.pop_front();
                return written ? IoStatus::Completed : IoStatus::Failed;
            }
            if (closed_ || lost_) {
                return IoStatus::Failed;
            }
        }
        const int waitMs = deadline.PollMs();
        // A PollMs of 0 means the deadline has passed.
        if (waitMs == 0) {
            return IoStatus::TimedOut;
        }
        if (WaitFor(wake, ackArrived_, waitMs)) {
            return IoStatus::Interrupted;
        }
    }
}

void SocketDevice::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) {
            return;
        }
        closed_ = true;
        reportArrived_.Set();
        ackArrived_.Set();
    }
    // Ends the receiver and tells the simulator the interface is closed; the
    // descriptor itself stays valid until the object goes.
    shutdown(fd_, SHUT_RDWR);
}

}  // namespace hid

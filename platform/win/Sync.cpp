/*
 * Builds the auto-reset event on an eventfd counter: Set adds one, and a non-blocking read takes
 * the whole count and zeroes it, so any number of Sets is consumed by one TryConsume. Wait
 * alternates TryConsume with poll, bounded by a Deadline that turns the time left into poll's
 * milliseconds, -1 meaning no limit.
 */
#include "win/Sync.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

// EFD_NONBLOCK makes a read of a zero counter fail at once, which TryConsume reports as false.
AutoResetEvent::AutoResetEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

AutoResetEvent::~AutoResetEvent() {
    close(fd_);
}

void AutoResetEvent::Set() {
    const std::uint64_t one = 1;
    // Can only fail when the counter would overflow, which Set() never gets near.
    [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
}

bool AutoResetEvent::TryConsume() {
    std::uint64_t value = 0;
    return read(fd_, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

Deadline::Deadline(int timeoutMs)
    : limited_(timeoutMs >= 0),
      end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(limited_ ? timeoutMs : 0)) {
}

int Deadline::PollMs() const {
    if (!limited_) {
        return -1;
    }
    // Rounded up so that, say, 0.3 ms left polls for 1 ms instead of 0, which Wait would take for
    // a timeout.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool AutoResetEvent::Wait(int timeoutMs) {
    const Deadline deadline(timeoutMs);
    for (;;) {
        if (TryConsume()) {
            return true;
        }
        const int wait = deadline.PollMs();
        if (wait == 0) {
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        int r = poll(&p, 1, wait);
        if (r < 0 && errno != EINTR) {
            return false;
        }
        // Signalled, timed out or interrupted: try to consume again; another
        // waiter may have taken the signal first.
    }
}

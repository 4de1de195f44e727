#pragma once
// Small synchronisation helpers: a critical section and an auto-reset event.

#include <chrono>
#include <mutex>

// Lockable, so that std::unique_lock and std::condition_variable_any take it.
class CriticalSection {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    friend class CriticalSectionLock;
    std::mutex mutex_;
};

// Holds a critical section for the lifetime of the object.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : lock_(section.mutex_) {}

private:
    std::lock_guard<std::mutex> lock_;
};

constexpr int INFINITE = -1;

// The end of a wait of timeoutMs milliseconds from now (negative: no end), in
// the form poll() takes it.
class Deadline {
public:
    explicit Deadline(int timeoutMs);
    // -1 without an end; else the milliseconds left, rounded up: 0 once passed.
    int PollMs() const;

private:
    bool limited_;
    std::chrono::steady_clock::time_point end_;
};

// An event that stays signalled after Set() until one Wait() consumes it.
// Several Set() calls before a wait count as one. Built on an eventfd, so the
// event can also be polled together with a device's file descriptor (Fd()).
class AutoResetEvent {
public:
    AutoResetEvent();
    ~AutoResetEvent();
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set();
    // Waits until the event is signalled (true) or timeoutMs milliseconds have
    // passed (false). INFINITE waits without a limit.
    bool Wait(int timeoutMs = INFINITE);
    // Consumes the signal if the event is signalled; never blocks.
    bool TryConsume();
    int Fd() const { return fd_; }

private:
    int fd_;
};

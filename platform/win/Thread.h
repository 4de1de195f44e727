#pragma once
// A thread that can be waited for with a time limit, the way a thread handle
// is waited for. Join() ends the wait for good and releases the thread.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Thread {
public:
    Thread() = default;
    // Joins a thread that was started and not joined yet.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts `routine` on a new thread. The previous one must have been joined.
    void Start(std::function<void()> routine);

    // True while a thread was started and not joined.
    bool Started() const { return thread_.joinable(); }

    // Waits up to timeoutMs (INFINITE: no limit) for the routine to return.
    // True when it has returned, or when no thread is started.
    bool WaitFor(int timeoutMs);

    // Waits without a limit and releases the thread.
    void Join();

private:
    struct State {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

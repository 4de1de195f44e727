/*
 * Runs a routine on a std::thread and marks its return in a State shared with that thread, so
 * WaitFor can wait with a limit on the condition variable while Join alone releases the thread.
 */
#include "win/Thread.h"

#include <chrono>

#include "win/Sync.h"

Thread::~Thread() {
    Join();
}

void Thread::Start(std::function<void()> routine) {
    // Assigning over a joinable std::thread would terminate the program.
    Join();
    state_ = std::make_shared<State>();
    thread_ = std::thread([state = state_, routine = std::move(routine)] {
        routine();
        std::lock_guard<std::mutex> lock(state->lock);
        state->done = true;
        state->ended.notify_all();
    });
}

bool Thread::WaitFor(int timeoutMs) {
    if (!thread_.joinable()) {
        return true;
    }
    std::unique_lock<std::mutex> lock(state_->lock);
    if (timeoutMs == INFINITE || timeoutMs < 0) {
        state_->ended.wait(lock, [this] { return state_->done; });
        return true;
    }
    return state_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return state_->done; });
}

void Thread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

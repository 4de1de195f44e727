#pragma once
// Work that a burst of messages asks for many times and that needs doing
// once: a view refreshed after replies, like a repaint that any number of
// invalidations cause only once.
//
// Request() marks the work due and returns at once. Due work runs at the end
// of the pass of posted messages that is running, after the last message of
// that pass; requested outside a pass, it runs when the event loop next gets
// control. However often it was requested meanwhile, it runs once; work
// requested while due work runs waits for the next pass.
//
// GUI thread only. Destroying a DeferredCall drops a run that is due.

#include <cstdint>
#include <functional>

class DeferredCall {
public:
    explicit DeferredCall(std::function<void()> work);
    ~DeferredCall();
    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;

    void Request();
    bool Due() const { return due_; }

private:
    friend void RunDeferredCalls();
    std::function<void()> work_;
    bool due_ = false;
    std::uint64_t serial_ = 0;  // request order
};

// Runs the work that was due when it began, in the order it was requested.
// The message pump calls it at the end of each pass.
void RunDeferredCalls();

#pragma once
// Window messages between threads and windows.
//
// A window is anything derived from MessageWindow; it is reached through its
// WindowHandle, a number that is never reused, so a message posted to a
// window that is already gone finds nobody and is dropped. Messages posted to
// one window are dispatched on the GUI thread in the order they were posted,
// between timer ticks and user input, also inside modal loops and
// ProcessMessages(). One pass dispatches what was queued when it began; what
// is posted meanwhile waits for the next pass, so a stream of posts never
// keeps the event loop from input, timers and repaints.

#include <cstddef>
#include <cstdint>

using WindowHandle = std::uintptr_t;  // 0: no window
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

struct TMessage {
    std::uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LPARAM Result = 0;
};

constexpr std::uint32_t WM_USER = 0x0400;

// At most this many posted messages wait for the GUI thread; a post beyond
// them is dropped, so a thread that outruns the GUI thread cannot grow the
// queue's memory without limit.
constexpr std::size_t kMaxPostedMessages = 65536;

// Posts a message to a window from any thread. Returns false when the window
// does not exist or the queue is full (the message is dropped).
bool PostMessage(WindowHandle window, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

// Handles every message, timer tick and input event that is pending for the
// GUI thread, then returns. Messages that those handlers post may wait for a
// later call.
void ProcessMessages();

// Waits until at least one event arrives for the GUI thread (a posted message,
// a timer, input), handles what is pending, then returns. Pumping with this
// instead of ProcessMessages() keeps a wait loop from spinning.
void WaitAndProcessMessages();

#pragma once
// Handling the GUI thread's messages in window tests.

#include <QTimer>
#include <chrono>

#include "win/Messages.h"

// Handles the GUI thread's messages until done() holds (true) or the time
// limit passes (false). The limit only ends a test that has already failed.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QTimer heartbeat;  // wakes the wait now and then, so the limit is seen
    heartbeat.start(5);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        WaitAndProcessMessages();
    }
    return true;
}

// Handles the GUI thread's messages for the given time: to see that nothing
// more happens.
inline void PumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, time * 2);
}

#pragma once
// A window that counts the capture's WM_AUDIO_DATA messages, and a pump that
// runs the GUI thread's messages until a condition holds.

#include <QTimer>
#include <chrono>

#include "MyAudio.h"
#include "win/MessageWindow.h"

class AudioWindow : public MessageWindow {
public:
    int audioMessages = 0;

    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_AUDIO_DATA) {
            ++audioMessages;
        }
        MessageWindow::Dispatch(message);
    }
};

// Handles the GUI thread's messages until done() holds (true) or the time
// limit passes (false). The limit only ends a test that has already failed.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QTimer heartbeat;  // wakes the wait now and then, so the limit is seen
    heartbeat.start(20);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        WaitAndProcessMessages();
    }
    return true;
}

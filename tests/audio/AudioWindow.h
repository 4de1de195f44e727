#pragma once
// A window that counts the capture's WM_AUDIO_DATA messages.

#include "MyAudio.h"
#include "PumpUntil.h"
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

#pragma once
#include "win/Messages.h"

// The receiving end of posted messages. Derived classes override Dispatch and
// pass what they do not handle on to MessageWindow::Dispatch (the inherited
// dispatch), which calls DefaultHandler.
//
// Must be created and destroyed on the GUI thread (the first window needs the
// QCoreApplication to exist). Messages still queued when the window is
// destroyed are discarded.
class MessageWindow {
public:
    MessageWindow();
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle Handle() const { return handle_; }

    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

private:
    WindowHandle handle_;
};

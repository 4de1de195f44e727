#include "win/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "win/MessageWindow.h"

namespace {

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const TMessage& message) : QEvent(kMessageEventType), message_(message) {}
    TMessage& Message() { return message_; }

private:
    TMessage message_;
};

// Lives on the GUI thread beside its window and turns posted events back into
// messages for the window's Dispatch.
class Receiver : public QObject {
public:
    explicit Receiver(MessageWindow* window) : window_(window) {}

    bool event(QEvent* e) override {
        if (e->type() != kMessageEventType) {
            return QObject::event(e);
        }
        window_->Dispatch(static_cast<MessageEvent*>(e)->Message());
        return true;
    }

private:
    MessageWindow* window_;
};

// Handle -> receiver. A handle is unregistered under the lock before its
// receiver is deleted, and PostMessage posts under the same lock, so no event
// is ever posted to a deleted receiver.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<WindowHandle, QObject*>& Registry() {
    static std::unordered_map<WindowHandle, QObject*> registry;
    return registry;
}
std::atomic<WindowHandle> nextHandle{1};

}  // namespace

bool PostMessage(WindowHandle window, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto it = Registry().find(window);
    if (it == Registry().end()) {
        return false;
    }
    TMessage message;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    QCoreApplication::postEvent(it->second, new MessageEvent(message));
    return true;
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitAndProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

MessageWindow::MessageWindow()
    : handle_(nextHandle.fetch_add(1)), receiver_(std::make_unique<Receiver>(this)) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry()[handle_] = receiver_.get();
}

MessageWindow::~MessageWindow() {
    {
        std::lock_guard<std::mutex> lock(RegistryLock());
        Registry().erase(handle_);
    }
    receiver_.reset();  // Qt discards the events still queued for it
}

void MessageWindow::Dispatch(TMessage& message) { DefaultHandler(message); }

void MessageWindow::DefaultHandler(TMessage&) {}
